#!/bin/sh
# Fuzzes the reader of the publisher SDK's answers with libFuzzer (clang), under AddressSanitizer and
# UndefinedBehaviorSanitizer. Not part of the tests: it needs clang and its fuzzer runtime
# (scripts/setup-fuzz.sh installs them) and takes minutes.
#   scripts/fuzz-sdk.sh [RUNS]     default 10000000 inputs; prints libFuzzer's summary
set -eu
cd "$(dirname "$0")/.."
runs="${1:-10000000}"
cxx="${CXX_FUZZ:-clang++-14}"
command -v "$cxx" >/dev/null 2>&1 || cxx=clang++
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz-sdk: no clang++ here; scripts/setup-fuzz.sh installs it" >&2
    exit 77
fi
out=build-fuzz
mkdir -p "$out/corpus"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Isrc fuzz/SdkMessageFuzz.cpp src/publisher/SdkMessage.cpp -o "$out/sdk_message_fuzz"
"$out/sdk_message_fuzz" -runs="$runs" -max_len=4096 -timeout=10 -print_final_stats=1 \
    "$out/corpus" fuzz/corpus-seed
