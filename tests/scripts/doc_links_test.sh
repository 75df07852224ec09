#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Catches a link in the project's Markdown pages that leads nowhere: a page
# or file that was moved or renamed, or an #anchor whose heading was renamed
# or moved to another page. Anchors follow GitHub's rules: the heading's text
# in lower case, punctuation dropped, each space turned into a hyphen, and
# -1, -2, ... added to a repeated heading.
#
# First the checker reads a small sample page with known answers, so that a
# checker that finds nothing cannot pass; then the project's pages.
#
#   tests/scripts/doc_links_test.sh   (from the top of the source tree)
set -uo pipefail
# Letters outside ASCII (é, ő) stay in an anchor, as on GitHub.
export LC_ALL=C.UTF-8

pages=(README.md docs/*.md bench/README.md tests/reliability/README.md)

# prose PAGE: the page's lines as "NUMBER<tab>TEXT", with fenced code blocks
# blanked out: a link or heading shown as code is neither.
prose() {
    awk '/^ ? ? ?(```|~~~)/ { fenced = !fenced; next }
         !fenced { printf "%d\t%s\n", NR, $0 }' "$1"
}

# anchors PAGE: the anchor of every heading of PAGE, one a line.
anchors() {
    prose "$1" | cut -f2- | sed -nE 's/^ {0,3}#{1,6}[ \t]+//p' |
        sed -E 's/[ \t]+#+[ \t]*$//; s/[ \t]+$//' |
        sed -E 's/!?\[([^]]*)\]\([^)]*\)/\1/g; s/.*/\L&/; s/[^[:alnum:]_ -]//g; s/ /-/g' |
        awk '{ n = seen[$0]++; print (n ? $0 "-" n : $0) }'
}

# links PAGE: every link target of PAGE as "NUMBER<tab>TARGET": inline links
# and pictures, and reference definitions ("[name]: target"). Code spans are
# dropped first: `[a](b)` is no link.
links() {
    # shellcheck disable=SC2016 # the backticks are Markdown's, not the shell's
    prose "$1" | sed -E 's/`[^`]*`//g' | awk -F '\t' '
        function show(target) {
            if (target ~ /^</) { sub(/^</, "", target); sub(/>.*$/, "", target) }
            sub(/[ \t]+"[^"]*"$/, "", target)
            print $1 "\t" target
        }
        {
            text = substr($0, length($1) + 2)
            rest = text
            while (match(rest, /\]\([^)]*\)/)) {
                show(substr(rest, RSTART + 2, RLENGTH - 3))
                rest = substr(rest, RSTART + RLENGTH)
            }
            if (sub(/^ ? ? ?\[[^]]+\]:[ \t]*/, "", text)) {
                sub(/[ \t].*$/, "", text)
                show(text)
            }
        }'
}

checked=0
# Each page's anchors, worked out once: "${anchors_of[PAGE]}".
declare -A anchors_of

# check_page PAGE: one line per link of PAGE that leads nowhere, as
# "PAGE:NUMBER: TARGET: why"; counts every link it looked at in $checked.
check_page() {
    local page=$1 number target file anchor
    while IFS=$'\t' read -r number target; do
        checked=$((checked + 1))
        # Other sites (http:, https:, mailto:) are not ours to check.
        [[ $target =~ ^[A-Za-z][A-Za-z0-9+.-]*: ]] && continue
        file=${target%%#*}
        anchor=
        [[ $target == *#* ]] && anchor=${target#*#}
        if [ -z "$file" ]; then
            file=$page
        elif [[ $file == /* ]]; then
            file=.$file
        else
            [[ $page == */* ]] && file=${page%/*}/$file
        fi
        if [ ! -e "$file" ]; then
            echo "$page:$number: $target: no file $file"
        elif [ -n "$anchor" ] && [[ $file != *.md ]]; then
            echo "$page:$number: $target: an anchor into $file, which has no headings to check"
        elif [ -n "$anchor" ]; then
            [[ -v anchors_of[$file] ]] || anchors_of[$file]=$(anchors "$file")
            grep -qxF -- "$anchor" <<<"${anchors_of[$file]}" ||
                echo "$page:$number: $target: no heading with the anchor #$anchor in $file;" \
                    "its anchors: $(tr '\n' ' ' <<<"${anchors_of[$file]}")"
        fi
    done < <(links "$page")
}

failures=0

# The sample: headings whose GitHub anchors are known, and links to them, good
# and bad. Exactly the bad ones must be reported: a missing page, a third
# "Run it", a "heading" in a code block, an anchor in capitals (GitHub's are
# lower case), a line anchor into a file that is not Markdown, and a second
# "In a browser" named in a reference.
sample=$(mktemp -d)
trap 'rm -rf "$sample"' EXIT
mkdir -p "$sample/docs"
cat >"$sample/docs/headings.md" <<'EOF'
# Run it
## Reliability: sanitizers, soak, valgrind
### 300 × 300, against the toolkit floor
## `GLUT_ALAP_PROGRAM` and the driver
## [In a browser](../README.md) ##
## Ütközés és ő
## Run it
```sh
# a shell comment, not a heading
```
EOF
cat >"$sample/README.md" <<'EOF'
Good: [a](docs/headings.md#run-it), [b](docs/headings.md#run-it-1),
[c](docs/headings.md#reliability-sanitizers-soak-valgrind),
![d](docs/headings.md#300--300-against-the-toolkit-floor "a title"),
[e](docs/headings.md#glut_alap_program-and-the-driver), [f](docs/headings.md#in-a-browser),
[g](docs/headings.md#ütközés-és-ő), [h](docs/), [i](#top-of-the-page), [j](<docs/headings.md>),
[k](https://example.org/nowhere), `[not a link](nowhere.md)`, [l][ref].

# Top of the page

Bad: [m](docs/missing.md), [n](docs/headings.md#run-it-2),
[o](docs/headings.md#a-shell-comment-not-a-heading), [p](#Top-of-the-page),
[q](LICENSE#L1), [r][bad].

```
[not a link either](nowhere.md)
```

[ref]: docs/headings.md#in-a-browser
[bad]: docs/headings.md#in-a-browser-1
EOF
expected="README.md:10: docs/missing.md
README.md:10: docs/headings.md#run-it-2
README.md:11: docs/headings.md#a-shell-comment-not-a-heading
README.md:11: #Top-of-the-page
README.md:12: LICENSE#L1
README.md:19: docs/headings.md#in-a-browser-1"
: >"$sample/LICENSE"
top=$PWD
cd "$sample" || exit 1
check_page README.md >broken
cd "$top" || exit 1
reported=$(cut -d: -f1-3 "$sample/broken")
anchors_of=()
if [ "$reported" = "$expected" ] && [ "$checked" -eq 18 ]; then
    echo "ok      the checker on its sample page: 12 good links, 6 bad ones found"
else
    echo "FAILED  the checker on its sample page: $checked links seen (wanted 18);"
    echo "wanted these bad links reported:"
    echo "$expected"
    echo "reported:"
    echo "$reported"
    failures=$((failures + 1))
fi

for page in "${pages[@]}"; do
    checked=0
    if [ ! -f "$page" ]; then
        echo "FAILED  $page: no such page"
        failures=$((failures + 1))
        continue
    fi
    check_page "$page" >"$sample/broken"
    broken=$(cat "$sample/broken")
    if [ -n "$broken" ]; then
        echo "FAILED  $page ($checked links):"
        echo "$broken"
        failures=$((failures + 1))
    else
        echo "ok      $page ($checked links)"
    fi
done

[ $failures -eq 0 ] || {
    echo "$failures page(s) failed"
    exit 1
}
