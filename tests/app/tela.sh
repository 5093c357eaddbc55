# Shared by the desktop tests: a work folder, the failure count, and an Xvfb server of the test's
# own on a free display number. Whatever the test started ($app_pid, $xvfb_pid) is stopped by its
# process id when it ends, also when the run is cut short.
work=$(mktemp -d)
xvfb_pid= app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill -9 "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP PIPE
failures=0
fail() { echo "FALHOU: $*" >&2; failures=$((failures + 1)); }

# Sets $display and $xvfb_pid.
start_display() {
  local n
  for n in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    # Ready once it answers: its socket may exist a moment before it accepts connections.
    for _ in $(seq 100); do
      # Ours only if it still runs: another run may have taken the number between the check and the start.
      xwininfo -display ":$n" -root >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null && { display=:$n; return 0; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  return 1
}
