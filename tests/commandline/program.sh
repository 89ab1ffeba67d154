#!/bin/sh
# The command line as a user runs it, bytes compared exactly: texts with \n, \r\n and UTF-8 come
# out as they went in (no \r added on Windows), names in UTF-8 are opened, files that are not
# files are refused, and with NATIVE every command gives the Linux program's bytes.
#
# Usage: program.sh SOURCE_DIR NATIVE|"" COMMAND...   (COMMAND runs tessavo, e.g. wine64 X.exe)
source_dir=$1
native=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/tessavo-program.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
passed=0

fail() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}

# expect WHAT STATUS OUT-FILE ERR-FILE ARGS...: stdout and stderr exactly as in the two files.
expect() {
    what=$1 status=$2 out=$3 err=$4
    shift 4
    "$@" >got.out 2>got.err
    code=$?
    if [ "$code" -ne "$status" ]; then
        fail "$what: exit $code, not $status"
    elif ! cmp -s got.out "$out"; then
        fail "$what: stdout differs:"
        od -c got.out | head -20
    elif ! cmp -s got.err "$err"; then
        fail "$what: stderr differs:"
        cat got.err
    else
        passed=$((passed + 1))
    fi
}

: >empty
crlf_utf8=$(printf 'value="\303\251\r\n\303\274\nx"')
printf 's = "\303\251\r\n\303\274\nx";' >emit.out
expect "--emit keeps \\r\\n, \\n and UTF-8" 0 emit.out empty \
    "$@" --emit "Set Variable" --set variable=s --set "$crlf_utf8"

# A script named in UTF-8, with \r\n line ends and UTF-8 text, and an error on its second line.
name=$(printf 'sc\303\251ne.gml')
printf 'a = "\303\251";\r\nb = ;\r\n' >"$name"
"$@" --check "$name" >check.out 2>/dev/null
case $(cat check.out) in
"$name:2:5: "*) passed=$((passed + 1)) ;;
*) fail "--check of a UTF-8 name: $(cat check.out)" ;;
esac

mkdir folder
printf 'tessavo: folder is a directory\n' >folder.err
expect "--check refuses a directory" 2 empty folder.err "$@" --check folder
"$@" --check missing.gml >/dev/null 2>got.err
grep -q '^tessavo: cannot read missing.gml: No such file or directory' got.err &&
    passed=$((passed + 1)) || fail "--check of a missing file: $(cat got.err)"

# Windows' devices are not files either.
case $(eval "echo \${$#}") in
*.exe)
    printf 'tessavo: NUL is not a regular file\n' >nul.err
    expect "--check refuses the device NUL" 2 empty nul.err "$@" --check NUL
    ;;
esac

# The same bytes as the Linux program, for every command that reads or writes text.
if [ -n "$native" ]; then
    cp -r "$source_dir/tests/data/projects/demo.gmx" demo.gmx
    printf 'action_move("000001000", 4+speed);\r\nif (x > 0) {\n  y = "\303\251";\r\n}\n' >mixed.gml
    # A row "paths ARGS": paths in messages have the system's separators, '\\' on Windows.
    while read -r line; do
        separators=
        case $line in paths\ *) line=${line#paths } separators=1 ;; esac
        # shellcheck disable=SC2086 # the table's words are split on purpose
        "$native" $line >native.out 2>native.err
        status=$?
        if [ -n "$separators" ]; then
            "$@" $line >windows.out 2>windows.err
            code=$?
            tr '\\' / <windows.out >got.out
            tr '\\' / <windows.err >got.err
            if [ "$code" -eq "$status" ] && cmp -s got.out native.out && cmp -s got.err native.err
            then
                passed=$((passed + 1))
            else
                fail "$line: not as on Linux (separators aside): exit $code, not $status"
                diff got.out native.out
                diff got.err native.err
            fi
            continue
        fi
        expect "$line: as on Linux" "$status" native.out native.err "$@" $line
    done <<TABLE
--list
--describe 305
--emit 305 --set speed=4 --relative
--emit 1 --object nope
--frobnicate
--styles mixed.gml
--check mixed.gml
--check --dialect gms1 mixed.gml
--actions mixed.gml
paths --resources demo.gmx
paths --check demo.gmx
TABLE
    # Each in a folder of its own, in case it writes the file back: that must match too.
    if "$native" --help | grep -q -- '--format'; then
        mkdir on-linux here
        cp mixed.gml on-linux/ && cp mixed.gml here/
        (cd on-linux && "$native" --format mixed.gml >../native.out 2>../native.err)
        status=$?
        cd here || exit 1
        expect "--format: as on Linux" "$status" ../native.out ../native.err "$@" --format mixed.gml
        cd .. || exit 1
        cmp -s on-linux/mixed.gml here/mixed.gml && passed=$((passed + 1)) ||
            fail "--format: the file is not as on Linux afterwards"
    fi
fi

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
