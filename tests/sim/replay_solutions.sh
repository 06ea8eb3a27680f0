#!/bin/sh
# Replays the simulated player's recorded shot lists with --aim and checks each game ends as
# recorded: every Normal stage of the variant and every rescue level won, Infinity still going.
# usage: replay_solutions.sh SIM ASSETS SOLUTIONS KIND [VARIANT]
set -u
sim=$1
assets=$2
solutions=$3
kind=$4
variant=${5:--}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

case $kind in
normal) expected=60 ;;
rescue) expected=5 ;;
infinity) expected=1 ;;
*) fail "unknown kind $kind" ;;
esac

count=0
# shellcheck disable=SC2034
while read -r k number v result score turns aims; do
    case $k in "#"* | "") continue ;; esac
    [ "$k" = "$kind" ] && [ "$v" = "$variant" ] || continue
    case $kind in
    normal)
        [ "$result" = win ] || fail "stage $number ($v) recorded as $result"
        args="--mode normal --stage $number --variant $v" ;;
    rescue)
        [ "$result" = win ] || fail "rescue level $number recorded as $result"
        args="--mode rescue --level $number" ;;
    infinity)
        [ "$result" = turns ] && [ "$turns" -ge 100 ] || fail "Infinity recorded as $result after $turns turns"
        args="--mode infinity" ;;
    esac
    # shellcheck disable=SC2086
    last=$("$sim" --content "$assets" $args --turns "$turns" --aim "$aims" | tail -n 1) || fail "$k $number: run failed"
    want="{\"result\":\"$result\",\"score\":$score,\"turns\":$turns,"
    case $last in
    "$want"*) ;;
    *) fail "$k $number ($v): replay gave $last, recorded $want" ;;
    esac
    count=$((count + 1))
done < "$solutions"
[ "$count" -eq "$expected" ] || fail "$count $kind games recorded for variant $variant, expected $expected"
exit 0
