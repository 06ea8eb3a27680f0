#!/bin/sh
# editor_cases.sh TRELIX EDITOR_SERVER CONTENT ASSETS WORK CASE
set -u
trelix=$1 editor=$2 content=$3 assets=$4 work=$5 case=$6
rm -rf "$work"
mkdir -p "$work"
now=2024-03-05T10:00:00
server_pid=

fail() {
    echo "FAIL: $*"
    echo "--- game output"
    cat "$work/out" 2>/dev/null
    echo "--- server output"
    cat "$work/server" 2>/dev/null
    exit 1
}
stop_server() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    server_pid=
}
trap stop_server EXIT

start_server() {  # the editor server on a free port of 127.0.0.1; its address in $url
    "$editor" --content "$content" --port 0 >"$work/server" 2>&1 &
    server_pid=$!
    tries=0
    url=
    while [ -z "$url" ] && [ "$tries" -lt 100 ]; do
        url=$(sed -n 's/^trelix-editor-server: listening on \(http:[^ ]*\)$/\1/p' "$work/server")
        [ -n "$url" ] || sleep 0.05
        tries=$((tries + 1))
    done
    [ -n "$url" ] || fail "the editor server did not start"
}
run() {  # run SCRIPT_TEXT [extra options]: output in $work/out, status in $status
    printf '%b' "$1" >"$work/script.txt"
    shift
    "$trelix" --headless --data-dir "$work/data" --assets "$assets" --now "$now" --seed 7 \
        --script "$work/script.txt" "$@" >"$work/out" 2>&1
    status=$?
}
expect_status() {
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

case $case in
editor_stage)
    start_server
    run 'wait 2\nexpect state Game\nquit\n' --editor-url "$url" --editor-stage 1
    expect_status 0
    grep -q "POST /tx6/load/tx6/normal/0001 -> 200" "$work/server" || fail "stage 1 was not asked for"
    grep -q "WebStartStage: starting 'stage0001' (index 0) from the stage-editor server" "$work/out" ||
        fail "stage 1 did not start from the server"
    grep -q "\[error\].*WebStart" "$work/out" && fail "a web load failed"
    ;;
editor_rescue)
    start_server
    run 'wait 1\nquit\n'
    expect_status 0
    run 'wait 2\nexpect state Game\nquit\n' --editor-url "$url" --editor-rescue
    expect_status 0
    grep -q "POST /tx6/load/rescue/normal/rescue01_[0-9] -> 200" "$work/server" || fail "no rescue map was asked for"
    grep -q "WebStartRescue: starting 'rescue01_[0-9]' (RSC10[0-9]) from the stage-editor server" "$work/out" ||
        fail "the rescue level did not start from the server"
    ;;
editor_no_url)
    run 'wait 1\nexpect state Main\nquit\n' --editor-stage 1
    expect_status 0
    grep -q "\[error\] WebStartStage: no stage-editor server address is set" "$work/out" || fail "no error for the missing address"
    grep -q "WebStartStage: starting" "$work/out" && fail "a stage started without a server"
    ;;
editor_missing_stage)
    start_server
    run 'wait 1\nquit\n'
    expect_status 0
    run 'wait 2\nquit\n' --editor-url "$url" --editor-stage 999
    expect_status 2
    grep -q "editor-stage 999 is not a stage" "$work/out" || fail "no error for stage 999"
    grep -q "normal/0999" "$work/server" && fail "stage 999 was asked for"
    ;;
scene_unknown)
    run 'quit\n' --scene Main
    expect_status 2
    grep -q "scene needs a prototype scene" "$work/out" || fail "no error for a scene that is no prototype"
    ;;
scene_*)
    name=${case#scene_}
    run 'wait 10\nquit\n' --scene "$name"
    expect_status 0
    grep -q "trelix: opened the prototype scene $name" "$work/out" || fail "the scene $name did not open"
    grep -q "\[error\]" "$work/out" && fail "errors while the scene ran"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
echo "ok"
