#!/bin/sh
# Sets up what is missing, builds, and starts the game. Arguments go to the game (try --help).
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh build >&2
exec build/quillorn "$@"
