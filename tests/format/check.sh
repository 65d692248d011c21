# Every C++ file of the tree is laid out as .clang-format says: bash check.sh CLANG_FORMAT SOURCE_DIR
set -u
format=$1
cd "$2" || exit 1
command -v "$format" >/dev/null || { echo "FAIL: $format is missing (scripts/bootstrap installs clang-format)" >&2; exit 1; }
mapfile -d '' files < <(find framework src host tests bench catalogue content \( -name '*.cpp' -o -name '*.h' \) -print0)
[ "${#files[@]}" -gt 100 ] || { echo "FAIL: only ${#files[@]} C++ files found under $2" >&2; exit 1; }
drift=$("$format" --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: .*/\1/p' | sort -u)
if [ -n "$drift" ]; then
    echo "FAIL: these files are not laid out as .clang-format says (clang-format -i FILE lays them out):" >&2
    echo "$drift" >&2
    exit 1
fi
echo "${#files[@]} files laid out as .clang-format says"
