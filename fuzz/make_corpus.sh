#!/bin/sh
# Writes the seed corpus of fuzz_codec from the JSON fixtures of the data tool's tests.
# Each seed is the record type's selector byte followed by the record's bytes: framed (as
# stage maps and the cloud copy are stored) and, for the two save records, also plain.
# usage: fuzz/make_corpus.sh path/to/trelix-data
set -eu
tool=$1
root=$(cd "$(dirname "$0")/.." && pwd)
fixtures=$root/tests/tools/fixtures
out=$root/fuzz/corpus/fuzz_codec
mkdir -p "$out"
rm -f "$out"/*
# Same order as the selector table of FramedReadProbe.
selector=0
for type in PackedUserData PackedLocalOnlyData StageMapData BallDataCollection BlockColorDataCollection \
            BlockDataCollection DailyRewardDataCollection GameSettingDataCollection InfinityStageDataCollection \
            ItemDataCollection MarketDataCollection SoundDataCollection StageDataCollection \
            StageRescueDataCollection UnifiedRewardDataCollection LocalizationDataCollection; do
    byte=$(printf '\\%03o' "$selector")
    { printf "$byte"; "$tool" encode "$type" --framed "$fixtures/$type.json"; } > "$out/${type}_framed"
    case $type in
        PackedUserData|PackedLocalOnlyData)
            { printf "$byte"; "$tool" encode "$type" "$fixtures/$type.json"; } > "$out/${type}_plain" ;;
    esac
    selector=$((selector + 1))
done
