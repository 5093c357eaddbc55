# Starts and stops a Firebird server on loopback for the server-path tests (sourced by scripts/test).
# The server runs in the foreground of a background job of ours, never through systemd, and is
# always stopped on the way out.

FB_SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
FB_SERVER_PID=

fbserver_start() {
  if [[ ! -x /usr/sbin/firebird ]]; then
    echo "Servidor Firebird ausente: os testes do caminho servidor serão pulados." >&2
    return 0
  fi
  export QARN_TEST_SERVER=localhost
  # The database user of the program must exist on the server; a test password keeps the
  # built-in one out of scripts and logs.
  export QARN_DB_PASSWORD=${QARN_DB_PASSWORD:-teste$RANDOM$RANDOM}
  pkill -x fbguard 2>/dev/null || true
  pkill -x firebird 2>/dev/null || true
  sleep 0.2
  {
    echo "SET BAIL OFF;"
    echo "DROP USER SGJRCQZ2 USING PLUGIN Srp;"
    echo "CREATE USER SGJRCQZ2 PASSWORD '$QARN_DB_PASSWORD' USING PLUGIN Srp;"
    echo "GRANT CREATE DATABASE TO USER SGJRCQZ2;"
  } | isql-fb -q -user SYSDBA "$FB_SECURITY_DB" >/dev/null 2>&1 || true
  /usr/sbin/firebird >/dev/null 2>&1 &
  FB_SERVER_PID=$!
  for _ in $(seq 50); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  echo "O servidor Firebird não respondeu na porta 3050." >&2
  fbserver_stop
  unset QARN_TEST_SERVER
}

fbserver_stop() {
  pkill -x fbguard 2>/dev/null || true
  pkill -x firebird 2>/dev/null || true
  # The server may ignore the polite request while attachments linger; never leave it running.
  for _ in $(seq 30); do
    pgrep -x firebird >/dev/null || break
    sleep 0.1
  done
  pkill -9 -x firebird 2>/dev/null || true
  if [[ -n $FB_SERVER_PID ]]; then
    wait "$FB_SERVER_PID" 2>/dev/null || true
    FB_SERVER_PID=
  fi
}
