# Sourced by the build scripts: how many jobs a build and the tests run at
# once, TL2_JOBS or else every core.
jobs=${TL2_JOBS:-$(nproc)}
case $jobs in
  '' | *[!0-9]* | 0*)
    echo "TL2_JOBS must be a whole number of jobs above 0, not \"$jobs\"" >&2
    exit 2
    ;;
esac
