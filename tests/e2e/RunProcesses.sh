#!/usr/bin/env bash
# Runs one end-to-end scenario of several processes: a `veltaro-server` of its own, a first
# `veltaro --home H` against it that may be killed with SIGKILL mid-way, then a second
# `veltaro --home H` on the same home with a second script. Every `processes/*.scenario` file is
# a test (tests/e2e/CMakeLists.txt):
#
#   RunProcesses.sh VELTARO VELTARO_SERVER SCENARIO WORK
#
# A scenario is a text file of "key: value" lines (lines starting with "#" are comments); script paths
# are relative to the scenario's folder:
#   server-args: ARGS            more options for veltaro-server, e.g. --video VID rate=200000
#   first: SCRIPT                the first run's script (required)
#   first-args: ARGS             more options for the first veltaro
#   kill-after-line: TEXT        SIGKILL the first run as soon as a line of its output contains TEXT
#                                (the shell prints "> COMMAND" as each script line starts)
#   kill-after-seconds: N        SIGKILL the first run after N seconds of real time
#                                With either kill line, a first run that ends by itself fails the scenario;
#                                without one it must end with status 0. It is killed after 120 s anyway.
#   second: SCRIPT               the second run's script (required), on the same home
#   second-args: ARGS            more options for the second veltaro
#   expect-first-output: REGEX   a line of the first run's output matches REGEX (grep -E); may repeat
#   expect-output: REGEX         a line of the second run's output matches REGEX; may repeat
#   expect-no-output: REGEX      no line of the second run's output matches REGEX; may repeat
#   expect-status: N             the second run's exit status (default 0); it is killed after 240 s
#   expect-file: PATH            after the second run the home holds PATH
#   expect-served-file: PATH URL-PATH
#                                the home's PATH equals, byte for byte, what the server answers a GET
#                                of URL-PATH (e.g. video/media/VID/10.pcm)
#
# Both runs talk to the server through --base-url; the shell's `server …` commands, which act on its
# built-in server, are not available to them: set knobs with server-args. Every process started here
# is ended (by its id) when the scenario ends, however it ends.
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: RunProcesses.sh VELTARO VELTARO_SERVER SCENARIO WORK" >&2
  exit 2
fi
veltaro=$1
veltaro_server=$2
scenario=$3
work=$4
here=$(cd "$(dirname "$scenario")" && pwd)

server_pid=
client_pid=
cleanup() {
  for pid in $client_pid $server_pid; do
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}
trap cleanup EXIT
# Killed itself (a test's time-out), the driver still ends what it started.
trap 'exit 143' TERM INT HUP

fail() {
  echo "scenario failed: $*" >&2
  exit 1
}

# The scenario's settings.
server_args=() first= first_args=() second= second_args=() kill_line= kill_seconds=
first_patterns=() patterns=() rejected=() expected_status=0 files=() served_files=()
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%$'\r'}
  case "$line" in
    ''|'#'*) continue ;;
  esac
  key=${line%%:*}
  value=${line#*:}
  value=${value# }
  case "$key" in
    server-args) read -r -a more <<<"$value"; server_args+=("${more[@]}") ;;
    first) first=$here/$value ;;
    first-args) read -r -a more <<<"$value"; first_args+=("${more[@]}") ;;
    kill-after-line) kill_line=$value ;;
    kill-after-seconds) kill_seconds=$value ;;
    second) second=$here/$value ;;
    second-args) read -r -a more <<<"$value"; second_args+=("${more[@]}") ;;
    expect-first-output) first_patterns+=("$value") ;;
    expect-output) patterns+=("$value") ;;
    expect-no-output) rejected+=("$value") ;;
    expect-status) expected_status=$value ;;
    expect-file) files+=("$value") ;;
    expect-served-file) served_files+=("$value") ;;
    *) fail "unknown key in $scenario: $key" ;;
  esac
done <"$scenario"
[ -n "$first" ] && [ -n "$second" ] || fail "$scenario names no first or no second script"

rm -rf "$work"
mkdir -p "$work/home"
home=$work/home

# Whole seconds and fractions of real time since the epoch, for the bounds.
now() { date +%s.%N; }
later_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# The server, on a port of its choosing, which it prints.
"$veltaro_server" --port 0 "${server_args[@]}" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
url=
deadline=$(awk -v t="$(now)" 'BEGIN { printf "%.3f", t + 15 }')
while [ -z "$url" ]; do
  url=$(sed -n 's/^veltaro-server listening on \(http[^ ]*\)$/\1/p' "$work/server.out")
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "veltaro-server ended: $(cat "$work/server.err")"
  later_than "$(now)" "$deadline" && fail "veltaro-server did not say where it listens within 15 s"
  sleep 0.05
done
echo "server: $url"

# Runs veltaro on the home with a script and more options, watched until it ends: killed with SIGKILL
# once a line of its output contains KILL_LINE (when given) or after LIMIT seconds of real time.
# Prints its output; sets run_status and run_killed (why it was killed, empty when it ended itself).
#   run_client NAME SCRIPT LIMIT KILL_LINE [OPTION...]
run_client() {
  local name=$1 script=$2 limit=$3 line=$4
  shift 4
  "$veltaro" --script "$script" --home "$home" --base-url "$url" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  client_pid=$!
  local deadline
  deadline=$(awk -v s="$(now)" -v l="$limit" 'BEGIN { printf "%.3f", s + l }')
  run_killed=
  while kill -0 "$client_pid" 2>/dev/null; do
    if [ -n "$line" ] && grep -qF -- "$line" "$work/$name.out"; then
      run_killed="after the line \"$line\""
    elif later_than "$(now)" "$deadline"; then
      run_killed="after $limit s"
    fi
    if [ -n "$run_killed" ]; then
      kill -KILL "$client_pid" 2>/dev/null
      break
    fi
    sleep 0.02
  done
  wait "$client_pid" 2>/dev/null
  run_status=$?
  client_pid=
  echo "---- $name run ($script)"
  cat "$work/$name.out"
  [ -s "$work/$name.err" ] && cat "$work/$name.err"
  [ -z "$run_killed" ] || echo "---- $name run killed with SIGKILL $run_killed"
}

# The first run, killed as the scenario says.
limit=${kill_seconds:-120}
run_client first "$first" "$limit" "$kill_line" "${first_args[@]}"
if [ -n "$run_killed" ]; then
  [ -n "$kill_line" ] || [ -n "$kill_seconds" ] || fail "the first run did not end within $limit s"
elif [ -n "$kill_line" ] || [ -n "$kill_seconds" ]; then
  fail "the first run ended by itself (status $run_status) before it was killed"
elif [ "$run_status" -ne 0 ]; then
  fail "the first run ended with status $run_status"
fi
for pattern in "${first_patterns[@]}"; do
  grep -qE -- "$pattern" "$work/first.out" || fail "the first run's output has no line matching: $pattern"
done

# The second run on the same home.
run_client second "$second" 240 "" "${second_args[@]}"
[ -z "$run_killed" ] || fail "the second run did not end within 240 s"
second_status=$run_status
[ "$second_status" -eq "$expected_status" ] ||
  fail "the second run ended with status $second_status, expected $expected_status"
for pattern in "${patterns[@]}"; do
  grep -qE -- "$pattern" "$work/second.out" || fail "the second run's output has no line matching: $pattern"
done
for pattern in "${rejected[@]}"; do
  ! grep -qE -- "$pattern" "$work/second.out" || fail "a line of the second run's output matches: $pattern"
done
for path in "${files[@]}"; do
  [ -e "$home/$path" ] || fail "the home holds no $path"
done
for entry in "${served_files[@]}"; do
  read -r path served <<<"$entry"
  curl -sf --noproxy '*' -o "$work/served" "$url$served" || fail "the server did not give $served"
  cmp -s "$home/$path" "$work/served" || fail "$path differs from what the server gives at $served"
done
echo "scenario passed"
