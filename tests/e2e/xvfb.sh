# Sourced by the scripts that run the program on an X server of their own.
# start_xvfb WORK starts Xvfb on a display it picks itself (log in WORK/xvfb.log), sets xvfb_pid
# for the caller's clean-up and exports DISPLAY; it returns 1 when the server does not come up.
start_xvfb() {
  local work=$1
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || return 1
  export DISPLAY=:$(head -n1 "$work/display")
}
