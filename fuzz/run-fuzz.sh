#!/usr/bin/env bash
# Builds the fuzz targets of the stored formats with libFuzzer, ASan and UBSan, and runs each for RUNS inputs.
# Usage: fuzz/run-fuzz.sh BUILD_DIR RUNS [libFuzzer options...]
# The corpora grow in BUILD_DIR from small seeds written here, so later runs start where earlier ones ended.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR RUNS [libFuzzer options...]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
runs=$2
shift 2
cxx=${FUZZ_CXX:-clang++}
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -I "$root")

mkdir -p "$build/obj"
objects=()
for source in byte_io clip_slot clip_state stored_form wave_image; do
    "$cxx" "${flags[@]}" -c "$root/reader/$source.cpp" -o "$build/obj/$source.o"
    objects+=("$build/obj/$source.o")
done
for target in clip_state stored_form; do
    "$cxx" "${flags[@]}" -fsanitize=fuzzer "$root/fuzz/${target}_fuzz.cpp" "${objects[@]}" -o "$build/${target}_fuzz"
done

# Seeds: a new slot's stream, a stream carrying a two-sample clip, and a form holding that stream and a picture.
unhex() { tr -d ' \n' | xxd -r -p; }
new_slot='00000100 bb020000 90020000 00000000 01000000 00000000 00'
wave='52494646 32000000 57415645 666d7420 10000000 01000100 112b0000 112b0000 01000800
      66616374 04000000 02000000 64617461 02000000 8081'
embedded="00000100 bb020000 90020000 00000000 0100ffff 3e000000 00 3e000000 3e000000 $wave"
form="5156464d 02000000 08 $(printf mkSound1 | xxd -p) 12 $(printf MktoolsLib.mkSound | xxd -p)
      6b000000 8a47fd9f f0cfce11 82ab00aa 00a757fc $embedded 78000000 e40c0000
      06 $(printf Image1 | xxd -p) 05 $(printf Image | xxd -p) 0a000000 6c740000 02000000 424d"
mkdir -p "$build/clip_state_corpus" "$build/stored_form_corpus"
echo "$new_slot" | unhex >"$build/clip_state_corpus/seed_new_slot"
echo "$embedded" | unhex >"$build/clip_state_corpus/seed_embedded"
echo "$form" | unhex >"$build/stored_form_corpus/seed_form"

for target in clip_state stored_form; do
    echo "== $target: $runs runs"
    "$build/${target}_fuzz" -runs="$runs" -print_final_stats=1 "$@" "$build/${target}_corpus"
done
