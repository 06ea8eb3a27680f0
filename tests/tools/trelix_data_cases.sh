#!/bin/sh
# Runs one case of the data tool's command-line tests.
# usage: trelix_data_cases.sh TOOL FIXTURES_DIR WORK_DIR CASE
set -u
tool=$1
fixtures=$2
work=$3/$4
mkdir -p "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs the tool expecting exit status 1 and exactly one line on stderr containing $1.
expect_error() {
    want=$1
    shift
    "$@" > "$work/out" 2> "$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status, expected 1: $*"
    lines=$(wc -l < "$work/err")
    [ "$lines" -eq 1 ] || fail "$lines lines on stderr, expected 1: $(cat "$work/err")"
    grep -q -- "$want" "$work/err" || fail "stderr lacks '$want': $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "output written on failure"
}

case $4 in
round_trip)
    # Every fixture: JSON -> MessagePack (plain and framed) -> JSON -> the same MessagePack.
    for json in "$fixtures"/*.json; do
        type=$(basename "$json" .json)
        "$tool" encode "$type" "$json" > "$work/$type.bin" || fail "encode $type"
        "$tool" encode "$type" --framed < "$json" > "$work/$type.lz4" || fail "encode --framed $type"
        "$tool" decode "$type" "$work/$type.lz4" > "$work/$type.json" || fail "decode $type"
        "$tool" encode "$type" "$work/$type.json" > "$work/$type.again" || fail "re-encode $type"
        cmp -s "$work/$type.bin" "$work/$type.again" || fail "$type changed in the round trip"
        "$tool" decode "$type" < "$work/$type.bin" | cmp -s - "$work/$type.json" || fail "$type plain and framed differ"
    done
    ;;
block_bytes)
    printf '{"DataID":"BLK029","DataObjectIndex":5,"HorzIndex":3,"VertIndex":0,"HealthPoint":200,"BlockColorID":null}' |
        "$tool" encode StageMapBlockData > "$work/cell.bin" || fail "encode"
    bytes=$(od -An -tx1 "$work/cell.bin" | tr -d ' \n')
    [ "$bytes" = "97a6424c4b303239050300ccc8c2c0" ] || fail "cell bytes $bytes"
    ;;
malformed_json)
    printf '{"DataID": ' > "$work/bad.json"
    expect_error "malformed JSON at byte" "$tool" encode StageMapBlockData "$work/bad.json"
    ;;
wrong_member_type)
    printf '{"DataArray":[{"ID":"BAL001","Price":"free"}]}' > "$work/bad.json"
    expect_error "DataArray\[0\].Price: expected an integer" "$tool" encode BallDataCollection "$work/bad.json"
    ;;
truncated_msgpack)
    "$tool" encode PackedUserData "$fixtures/PackedUserData.json" > "$work/full.bin" || fail "encode"
    head -c 200 "$work/full.bin" > "$work/cut.bin"
    expect_error "at byte" "$tool" decode PackedUserData "$work/cut.bin"
    ;;
corrupt_frame)
    "$tool" encode PackedUserData --framed "$fixtures/PackedUserData.json" > "$work/full.lz4" || fail "encode"
    # Announce a plain length of 0x7FFFFFFF.
    { head -c 7 "$work/full.lz4"; printf '\177\377\377\377'; tail -c +12 "$work/full.lz4"; } > "$work/bad.lz4"
    expect_error "more than 64 MiB" "$tool" decode PackedUserData "$work/bad.lz4"
    ;;
garbage)
    head -c 4096 /dev/urandom > "$work/noise.bin"
    # Any outcome but a crash: exit 0 with JSON or exit 1 with one line.
    "$tool" decode StageMapData "$work/noise.bin" > /dev/null 2> "$work/err"
    status=$?
    [ "$status" -le 1 ] || fail "exit status $status"
    ;;
unknown_type)
    expect_error "unknown record type: NoSuchTable" "$tool" decode NoSuchTable "$fixtures/PackedUserData.json"
    ;;
missing_file)
    expect_error "cannot open" "$tool" encode PackedUserData "$work/does-not-exist.json"
    ;;
*)
    fail "unknown case $4"
    ;;
esac
exit 0
