#!/usr/bin/env bash
# Smoke checks of the real window, on the virtual X server that the suites' harness starts:
#   node e2e/harness/with-display.mjs -- bash smoke.sh <window|dialog|bridge> <keldrane binary> <probe binary> <output folder>
#
# Waits below are deadlines for things to appear, never measured durations: each check
# passes as soon as what it waits for shows up.
set -uo pipefail
check=$1 app=$2 probe=$3 out=$4
mkdir -p "$out"
work=$(mktemp -d "$out/$check.XXXXXX")
pids=()

cleanup() {
  local pid deadline=$((SECONDS + 10))
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
  done
  wait 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL ($check): $*" >&2
  for log in "$work"/*.out "$work"/*.err; do
    [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  exit 1
}

# Runs "$@" until it succeeds, for at most $1 seconds.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "gave up waiting for $what"
    sleep 0.2
  done
}

# The display is the harness's own: the checks type keys into whatever window has the focus.
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run the checks through e2e/harness/with-display.mjs"
export WEBKIT_DISABLE_COMPOSITING_MODE=1  # no GPU here
export HOME="$work/home"                  # the app writes its configuration below HOME
mkdir -p "$HOME"

started=""
start() {  # start <name> <binary> [args...]: runs it in the background, pid in $started
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>"$work/$name.err" &
  started=$!
  pids+=("$started")
}

visible() { xdotool search --onlyvisible --name "$1"; }
has_line() { grep -qxF -- "$2" "$work/$1.out"; }

# Waits for process $1 to end and checks its exit status is 0.
expect_clean_exit() {
  local pid=$1 what=$2 status
  wait_for 60 "$what to end" bash -c "! kill -0 $pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "$what ended with status $status"
}

screenshot() {  # keeps a picture of the window to look at when something seems off
  command -v import >/dev/null && import -silent -window "$1" "$out/$2.png" 2>/dev/null
  return 0
}

case $check in
  window)
    # Start, title, and quitting by each signal: status 0, the notice after an empty line.
    for signal in INT TERM; do
      start "keldrane-$signal" "$app"
      pid=$started
      wait_for 60 "the window titled Keldrane" visible '^Keldrane$'
      [ "$signal" = INT ] && screenshot "$(visible '^Keldrane$' | head -n1)" window
      kill "-$signal" "$pid"
      expect_clean_exit "$pid" "the app after SIG$signal"
      err=$(cat "$work/keldrane-$signal.err")
      notice='Ctrl+C detected. Shutting down...'
      [[ "$err" == $'\n'"$notice" || "$err" == *$'\n\n'"$notice" || "$err" == *$'\n\n'"$notice"$'\n'* ]] ||
        fail "no empty line and notice on standard error after SIG$signal"
    done
    # Ctrl+Q quits quietly.
    start keldrane-quit "$app"
    pid=$started
    wait_for 60 "the window titled Keldrane" visible '^Keldrane$'
    xdotool windowfocus --sync "$(visible '^Keldrane$' | head -n1)"
    xdotool key ctrl+q
    expect_clean_exit "$pid" "the app after Ctrl+Q"
    grep -qF 'Ctrl+C detected' "$work/keldrane-quit.err" && fail "a notice after Ctrl+Q, which is no signal"
    ;;

  dialog)
    start probe "$probe" dialog
    pid=$started
    wait_for 60 "the dialog" visible '^Probe question$'
    dialog=$(visible '^Probe question$' | head -n1)
    screenshot "$dialog" dialog
    xdotool windowfocus --sync "$dialog"
    # Escape must leave the dialog open; had it closed it, the answer would be "" and
    # Return would land elsewhere.
    xdotool key Escape
    xdotool key Return
    wait_for 30 "the dialog's answer" grep -q '^answer: ' "$work/probe.out"
    answers=$(grep '^answer: ' "$work/probe.out")
    [ "$answers" = 'answer: "YES"' ] || fail "expected the answer \"YES\" alone, got: $answers"
    wait_for 30 "the dialog to close" bash -c "! xdotool search --onlyvisible --name '^Probe question$'"
    kill -TERM "$pid"
    expect_clean_exit "$pid" "the probe"

    # Quitting while a dialog is open does not wait for an answer.
    start probe-quit "$probe" dialog
    pid=$started
    wait_for 60 "the dialog" visible '^Probe question$'
    kill -INT "$pid"
    expect_clean_exit "$pid" "the probe with its dialog open"
    ;;

  bridge)
    start probe "$probe"
    pid=$started
    wait_for 60 "the page's checks" grep -q '^back ' "$work/probe.out"
    expected=(
      "loaded keldrane://app/"
      "policy: injected script blocked, eval blocked, handler out of reach"
      "rejected: error parsing arguments: received 0 arguments to method 'Probe.Report', expected 1"
      "rejected: error parsing arguments: json: cannot unmarshal number into argument 1 of type string"
      "rejected: error parsing arguments: received 2 arguments to method 'Probe.Report', expected 1"
      "rejected: error parsing arguments: json: parse error at line 1, column 9: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\ud800\"'"
      "rejected: error parsing arguments: json: arguments nested deeper than 64 levels"
      "order other,hold"
      "big intact, measured host,transfer"
      "pushed keldrane://app/add-translation/x"
      "back keldrane://app/"
    )
    mapfile -t got <"$work/probe.out"
    [ "${got[*]}" = "${expected[*]}" ] || fail "the page saw: $(printf '\n  %s' "${got[@]}")"
    for line in "${expected[@]:2:5}"; do
      grep -qxF "ERR | ${line#rejected: }" "$work/probe.err" || fail "no log line for: $line"
    done
    wait_for 30 "the refusal to leave our origin" \
      grep -qxF "ERR | refused to navigate to http://example.invalid/elsewhere" "$work/probe.err"
    # Typing and the Edit menu's shortcuts reach the page's focused field, which is still
    # ours: its reports would be dropped from any other origin.
    xdotool windowfocus --sync "$(visible '^Keldrane$' | head -n1)"
    xdotool type ab
    wait_for 30 "typed text" has_line probe "typed: ab"
    xdotool key ctrl+a ctrl+x
    wait_for 30 "Select All and Cut" has_line probe "typed: "
    xdotool key ctrl+v ctrl+v
    wait_for 30 "two pastes" has_line probe "typed: abab"
    xdotool key ctrl+z
    wait_for 30 "Undo" bash -c "tail -n1 '$work/probe.out' | grep -qxF 'typed: ab'"
    kill -INT "$pid"
    expect_clean_exit "$pid" "the probe"

    # A page tree without an index page ends the start with status 1 and one line.
    "$probe" no-pages >"$work/no-pages.out" 2>"$work/no-pages.err"
    status=$?
    [ "$status" -eq 1 ] || fail "a start without an index page ended with status $status"
    [ "$(cat "$work/no-pages.err")" = "ERR | cannot start: the page tree holds no index.html" ] ||
      fail "unexpected standard error without an index page"
    ;;

  *) fail "unknown check $check" ;;
esac
rm -rf "$work"  # logs stay only for a failure
echo "smoke $check: passed"
