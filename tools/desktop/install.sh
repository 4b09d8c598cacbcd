#!/usr/bin/env bash
# Installs, for this user, the editor's desktop entry, its icon and the file
# types of its libraries, programs and global settings under the XDG data
# folder, so that a file manager names our files and opens them in the
# editor. Writes only what differs from what is installed, then refreshes
# the caches whose tools exist (a desktop with a file manager has them).
#
#   bash tools/desktop/install.sh EDITOR
#
# EDITOR is the absolute path of the built editor. Quick when nothing
# changed: three comparisons by the shell itself, and no other program.
set -euo pipefail
case ${BASH_SOURCE[0]} in
  */*) here=${BASH_SOURCE[0]%/*} ;;
  *) here=. ;;
esac
editor=${1:?usage: install.sh EDITOR}
case $editor in
  /*) ;;
  *) echo "install.sh: the editor's path must be absolute: $editor" >&2; exit 2 ;;
esac
case $editor in
  *$'\n'* | *$'\r'*) echo "install.sh: a line break in the editor's path cannot stand in a desktop entry" >&2; exit 2 ;;
esac

# XDG: a relative XDG_DATA_HOME is to be ignored.
data=${XDG_DATA_HOME:-}
case $data in
  /*) ;;
  *) data=$HOME/.local/share ;;
esac

# The desktop entry's values are strings, where a backslash is written
# twice. Exec quotes the program as one argument: inside the quotes a
# double quote, backquote, dollar and backslash take a backslash, and a
# literal percent sign is written twice (field codes begin with one).
bs='\'
try_exec=${editor//"$bs"/"$bs$bs"}
exec_arg=${editor//"$bs"/"$bs$bs"}
exec_arg=${exec_arg//'"'/"$bs\""}
exec_arg=${exec_arg//'`'/"$bs\`"}
exec_arg=${exec_arg//'$'/"$bs\$"}
exec_arg="\"$exec_arg\""
exec_arg=${exec_arg//'%'/'%%'}
exec_arg=${exec_arg//"$bs"/"$bs$bs"}

entry=
while IFS= read -r line || [ -n "$line" ]; do
  line=${line//@TRYEXEC@/"$try_exec"}
  line=${line//@EXEC@/"$exec_arg"}
  entry+=$line$'\n'
done <"$here/velnar-tolvane2-editor.desktop.in"

changed_apps=0
changed_mime=0

# The whole of a file (our files hold no NUL); empty when unreadable.
slurp() {
  local -n into=$1
  into=
  [ -f "$2" ] && IFS= read -r -d '' into <"$2" || true
}

# Puts content at path unless it is there already; true when it wrote.
put() {
  local path=$1 content=$2 installed
  slurp installed "$path"
  if [ "$installed" = "$content" ]; then
    return 1
  fi
  mkdir -p "${path%/*}"
  printf '%s' "$content" >"$path.tmp$$"
  mv -f "$path.tmp$$" "$path"
}

# The same for a file of ours.
put_file() {
  local content
  slurp content "$1"
  put "$2" "$content"
}

if put "$data/applications/velnar-tolvane2-editor.desktop" "$entry"; then changed_apps=1; fi
if put_file "$here/velnar-tolvane2.xml" "$data/mime/packages/velnar-tolvane2.xml"; then changed_mime=1; fi
put_file "$here/velnar-tolvane2-editor.svg" "$data/icons/hicolor/scalable/apps/velnar-tolvane2-editor.svg" || true

# A cache older than our file (its tool was missing last time) is rebuilt
# too.
if command -v update-mime-database >/dev/null 2>&1; then
  if [ "$changed_mime" = 1 ] || [ ! "$data/mime/mime.cache" -nt "$data/mime/packages/velnar-tolvane2.xml" ]; then
    update-mime-database "$data/mime" >/dev/null 2>&1 || echo "install.sh: update-mime-database failed" >&2
  fi
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  if [ "$changed_apps" = 1 ] ||
     [ ! "$data/applications/mimeinfo.cache" -nt "$data/applications/velnar-tolvane2-editor.desktop" ]; then
    update-desktop-database "$data/applications" >/dev/null 2>&1 || echo "install.sh: update-desktop-database failed" >&2
  fi
fi
