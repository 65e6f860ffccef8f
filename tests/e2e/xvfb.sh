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

# scratch_session NAME makes the scratch folder `work` (/tmp/NAME.XXXXXX) and a desktop session of
# its own for the program started from here: its own home and runtime folder, no session bus, no
# accessibility bridge, no desktop theme. On exit it ends kestro_pid and xvfb_pid and removes work.
scratch_session() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  xvfb_pid= kestro_pid=
  trap end_scratch_session EXIT
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
  export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 LC_ALL=C.UTF-8
  unset XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORMTHEME
}

end_scratch_session() {
  [[ -n $kestro_pid ]] && kill "$kestro_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
