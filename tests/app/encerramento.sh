#!/usr/bin/env bash
# The desktop program ends in order on SIGTERM, SIGINT and SIGHUP and when its display goes away:
# the database is free at once afterwards (no process left inside the engine's exit holding its
# lock). Runs under an Xvfb server of its own, stopped by its process id.
set -uo pipefail
korvane=$1 saude=$2
command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || { echo "Xvfb ou xwininfo ausente: teste pulado."; exit 77; }
source "$(dirname "$0")/tela.sh"

demo=$work/instalacao
"$saude" demo "$demo" --lancamentos 2000 >/dev/null 2>&1 || { echo "demo falhou" >&2; exit 1; }

# The program is up once its main window is mapped (it opened the database before showing it).
wait_until_up() {
  for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || return 1
    xwininfo -display "$display" -root -tree 2>/dev/null | grep -a "(\"Korvane2022\"" | grep -aq "Módulo Saúde - " && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for the program to end and prints how long it took (in ms).
wait_for_end() {
  local start=$(date +%s%N)
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid" 2>/dev/null; echo $((($(date +%s%N) - start) / 1000000)); return 0; }
    sleep 0.1
  done
  return 1
}

# end HOW DESCRIPTION: starts the program on a fresh display, ends it HOW, checks the database is free.
end_case() {
  local how=$1 what=$2
  start_display || { fail "$what: Xvfb não iniciou"; return; }
  QARN_HOME=$demo DISPLAY=$display QT_QPA_PLATFORM=xcb "$korvane" - - "Teste" >"$work/app.log" 2>&1 &
  app_pid=$!
  if ! wait_until_up; then
    fail "$what: o programa não abriu a base ($(head -c 300 "$work/app.log"))"
  else
    case $how in
      display) kill "$xvfb_pid" ;;
      *) kill "-$how" "$app_pid" ;;
    esac
    if ms=$(wait_for_end); then
      echo "$what: terminou em ${ms} ms"
      timeout 10 "$saude" resumo --instalacao "$demo" >/dev/null 2>"$work/err" ||
        fail "$what: a base não ficou livre ($(head -c 300 "$work/err"))"
    else
      fail "$what: o programa não terminou em 10 s"
    fi
  fi
  kill -9 "$app_pid" 2>/dev/null
  app_pid=
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

end_case TERM "SIGTERM"
end_case INT "SIGINT"
end_case HUP "SIGHUP"
end_case display "tela perdida"

if ((failures)); then
  echo "$failures verificação(ões) falharam" >&2
  exit 1
fi
echo "O programa terminou em ordem em todos os casos."
