#!/usr/bin/env bash
# The captions the window manager shows read exactly as the program sets them, with nothing of the
# application's name appended: the main window on a demo installation, and the start-up box when the
# database is missing. The application's name is the window class. Runs under an Xvfb server of its own.
set -uo pipefail
korvane=$1 saude=$2
command -v Xvfb >/dev/null && command -v xwininfo >/dev/null && command -v xprop >/dev/null ||
  { echo "Xvfb, xwininfo ou xprop ausente: teste pulado."; exit 77; }
source "$(dirname "$0")/tela.sh"

# The id of the first window whose caption starts with $1 (waits up to 30 s while the program runs).
window_titled() {
  local id
  for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || return 1
    id=$(xwininfo -display "$display" -root -tree 2>/dev/null | grep -aF "\"$1" | head -1 | awk '{print $1}')
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# The caption of window $1 as the window manager reads it (UTF-8).
caption() { xprop -display "$display" -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

# run_case INSTALLATION CAPTION_START: starts the program and gives the id of the window in $win.
run_case() {
  QARN_HOME=$1 DISPLAY=$display QT_QPA_PLATFORM=xcb "$korvane" - - "Teste" >"$work/app.log" 2>&1 &
  app_pid=$!
  win=$(window_titled "$2")
}
stop_program() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=
}

demo=$work/instalacao
"$saude" demo "$demo" --lancamentos 2000 >/dev/null 2>&1 || { echo "demo falhou" >&2; exit 1; }
start_display || { echo "Xvfb não iniciou" >&2; exit 1; }

if run_case "$demo" "Módulo Saúde - "; then
  titulo=$(caption "$win")
  padrao='^Módulo Saúde - \{PCASP\} - Atualizado dia [0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} - Versão : 8\.25\.25\.22$'
  [[ $titulo =~ $padrao ]] || fail "título da janela principal: \"$titulo\""
  # xprop writes the class's non-ASCII bytes as octal escapes.
  classe=$(printf '%b' "$(xprop -display "$display" -id "$win" WM_CLASS | sed 's/\\\([0-7]\{3\}\)/\\0\1/g')")
  [[ $classe == *'"Módulo Saúde (Plano de Contas Vardex)"' ]] || fail "classe da janela: $classe"
else
  fail "a janela principal não apareceu ($(head -c 300 "$work/app.log"))"
fi
stop_program

sem_base=$work/sem-base
mkdir -p "$sem_base"
printf '[QARN]\r\nAno=2023\r\nCaminho_Base_Dados=%s/dados/\r\n' "$sem_base" >"$sem_base/QARN.INI"
if run_case "$sem_base" "Erro na Base de Dados"; then
  titulo=$(caption "$win")
  [[ $titulo == "Erro na Base de Dados" ]] || fail "título da caixa de base ausente: \"$titulo\""
else
  fail "a caixa de base ausente não apareceu ($(head -c 300 "$work/app.log"))"
fi
stop_program

if ((failures)); then
  echo "$failures verificação(ões) falharam" >&2
  exit 1
fi
echo "Os títulos das janelas estão exatos."
