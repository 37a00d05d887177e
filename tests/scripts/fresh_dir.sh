# Sourced by the program's kill tests: `bin` is the program, `dir` a fresh temp dir removed on exit, and a child
# whose pid is left in `pid` is killed on exit too, so a failed check never leaves a game running.
bin=$1
dir=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2> /dev/null || true; fi
    rm -rf "$dir"
}
trap cleanup EXIT
