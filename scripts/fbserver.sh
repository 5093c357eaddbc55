# Starts and stops a private Firebird server on loopback for the server-path tests (sourced by
# scripts/test). The instance is ours alone: its own root folder and configuration, a free port,
# its own security database, user, lock and temporary folders. It is started in the background and
# stopped by its process id; no other server of the machine, nor its configuration or users, is
# touched.

FB_PACKAGE_ROOT=/usr/lib/x86_64-linux-gnu/firebird/3.0
FB_SERVER_PID=
FB_PRIVATE_ROOT=

fbserver_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The root folder of the instance: the package's libraries and plugins linked, our configuration.
fbserver_make_root() {
  local root=$1 port=$2
  mkdir -p "$root/lock" "$root/tmp" "$root/intl"
  local item
  for item in lib plugins UDF firebird.msg fbtrace.conf plugins.conf; do
    ln -s "$FB_PACKAGE_ROOT/$item" "$root/$item"
  done
  cp "$FB_PACKAGE_ROOT/intl/libfbintl.so" "$root/intl/"
  cp "$(readlink -f "$FB_PACKAGE_ROOT/intl/fbintl.conf")" "$root/intl/fbintl.conf"
  cat >"$root/firebird.conf" <<EOF
RemoteBindAddress = localhost
RemoteServicePort = $port
SecurityDatabase = $root/security3.fdb
TempDirectories = $root/tmp
GuardianOption = 0
EOF
  cat >"$root/databases.conf" <<EOF
security.db = $root/security3.fdb
EOF
}

# The program's database user, in the instance's own security database, created by the embedded
# engine before the server starts; the password is made up for this run.
fbserver_make_users() {
  local root=$1
  {
    echo "CREATE DATABASE '$root/security3.fdb';"
    echo "CREATE USER SGJRCQZ2 PASSWORD '$QARN_DB_PASSWORD' USING PLUGIN Srp;"
    echo "GRANT CREATE DATABASE TO USER SGJRCQZ2;"
    echo "COMMIT;"
  } | isql-fb -q -user SYSDBA >"$root/isql.log" 2>&1
}

fbserver_start() {
  if [[ ! -x /usr/sbin/firebird ]] || ! command -v isql-fb >/dev/null; then
    echo "Servidor Firebird ausente: os testes do caminho servidor serão pulados." >&2
    return 0
  fi
  local port
  port=$(fbserver_free_port)
  FB_PRIVATE_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/qarn-fbserver.XXXXXX")
  chmod 755 "$FB_PRIVATE_ROOT"
  export QARN_DB_PASSWORD=${QARN_DB_PASSWORD:-teste$RANDOM$RANDOM}
  # Tests and server share the instance's configuration and lock folder, so an embedded open and the
  # server always see each other's locks, and none of it is the machine's.
  export FIREBIRD=$FB_PRIVATE_ROOT FIREBIRD_LOCK=$FB_PRIVATE_ROOT/lock FIREBIRD_TMP=$FB_PRIVATE_ROOT/tmp
  fbserver_make_root "$FB_PRIVATE_ROOT" "$port"
  if ! fbserver_make_users "$FB_PRIVATE_ROOT"; then
    echo "Não foi possível criar o usuário do servidor de teste:" >&2
    cat "$FB_PRIVATE_ROOT/isql.log" >&2
    fbserver_stop
    return 0
  fi
  /usr/sbin/firebird >"$FB_PRIVATE_ROOT/server.log" 2>&1 &
  FB_SERVER_PID=$!
  local _
  for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      export QARN_TEST_SERVER="localhost/$port"
      return 0
    fi
    kill -0 "$FB_SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "O servidor Firebird de teste não respondeu na porta $port:" >&2
  cat "$FB_PRIVATE_ROOT/server.log" >&2
  fbserver_stop
}

fbserver_stop() {
  if [[ -n $FB_SERVER_PID ]]; then
    kill "$FB_SERVER_PID" 2>/dev/null || true
    local _
    for _ in $(seq 50); do
      kill -0 "$FB_SERVER_PID" 2>/dev/null || break
      sleep 0.1
    done
    # Ours alone, so it may be forced when it lingers on open attachments.
    kill -9 "$FB_SERVER_PID" 2>/dev/null || true
    wait "$FB_SERVER_PID" 2>/dev/null || true
    FB_SERVER_PID=
  fi
  unset QARN_TEST_SERVER
  if [[ -n $FB_PRIVATE_ROOT && -d $FB_PRIVATE_ROOT ]]; then
    rm -rf "$FB_PRIVATE_ROOT"
    FB_PRIVATE_ROOT=
  fi
}
