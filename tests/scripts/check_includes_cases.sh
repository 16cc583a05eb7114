#!/usr/bin/env bash
# scripts/check-includes over small trees, one case a row: what a file holds, and whether the
# check must pass. Exits 1 on the first case it gets wrong.
set -u
check="$1/scripts/check-includes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | file under src/ | its text | expected exit status
cases=(
  "a member hook is no global|features/notes/notes_page.h|struct Hooks {\n    std::function<void()> onTap;\n};|0"
  "a function giving a hook is no global|features/notes/notes_page.h|std::function<void()> makeHook(int x);|0"
  "the kit's one injection may keep its host|common/kit_host.cpp|KitHost \&installed() {\n    static std::function<void()> host;\n    return host;\n}|0"
  "a reintroduced card-menu setter|features/shared/file_card.cpp|FileCardMenuHandler \&menuHandler() {\n    static FileCardMenuHandler handler;\n    return handler;\n}|1"
  "a hook alias named with its namespace|features/notes/notes_page.cpp|static kelvaro::FileCardMenuHandler handler;|1"
  "a namespace-scope hook in the kit|common/link_spans.cpp|LinkOpener gOpener;|1"
  "a plain static std::function|app/shell.cpp|void f() {\n    static const std::function<void(int)> seen = [](int) {};\n}|1"
  "a feature including the app|features/notes/notes_page.cpp|#include \"app/routes.h\"|1"
  "a feature including another feature|features/notes/notes_page.cpp|#include \"features/file_list/file_list_page.h\"|1"
)

failed=0
for row in "${cases[@]}"; do
  IFS='|' read -r name file text want <<<"$row"
  rm -rf "$work/src"
  mkdir -p "$work/src/features/shared" "$(dirname "$work/src/$file")"
  # The alias every case may name, as the shared views declare it.
  printf 'using FileCardMenuHandler = std::function<void(FileCard &card, const QPoint &globalPosition)>;\nusing LinkOpener = std::function<void(LinkKind kind, const QString &text)>;\n' \
    >"$work/src/features/shared/file_card.h"
  printf '%b\n' "$text" >"$work/src/$file"
  out=$(bash "$check" "$work" 2>&1)
  got=$?
  if [ "$got" != "$want" ]; then
    echo "FAILED: $name: exit $got, want $want"
    echo "$out"
    failed=1
  fi
done
exit $failed
