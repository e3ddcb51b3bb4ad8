# Shared set-up for ./run and ./test: makes sure the Debian packages the build needs are
# installed. As root it installs what is missing with apt-get; otherwise it prints the one
# command that would, and stops.

# OpenGL ES 3 through EGL: the headers and libGLESv2 the engine links, and Mesa's drivers that
# draw with them (llvmpipe where there is no GPU, as offscreen in the tests and on CI).
SJ_GL_PACKAGES=(libgles-dev libegl-dev libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri)
# vorbis-tools: oggenc makes the Ogg Vorbis sounds of the page (and of a build with SJ_OGG_SOUNDS).
# lld links the dev and test builds' programs in a third of the time the default linker takes.
SJ_BUILD_PACKAGES=(g++ lld cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev libsdl2-dev vorbis-tools "${SJ_GL_PACKAGES[@]}")
# The browser build and its tests: Debian's emscripten (offline, no ports), Chromium for the
# page's tests (driven by playwright-core from npm, tests/web).
SJ_WEB_PACKAGES=(emscripten python3)
SJ_WEB_TEST_PACKAGES=(chromium)
SJ_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev sox valgrind locales)

sj_missing_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]}"
}

sj_ensure_packages() {
  local missing
  missing=$(sj_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "Socket Jam needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
}

# The number-text tests switch to a locale whose decimal point is a comma, to prove saved
# numbers read back the same under any locale. Make one when we may; without it they skip.
sj_ensure_comma_locale() {
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then return 0; fi
  if [ "$(id -u)" -eq 0 ] && command -v localedef >/dev/null; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not make the de_DE.UTF-8 locale; its tests will skip" >&2
  fi
}

# A command that may come from a package other than Debian's (Node's own packages bring npm
# with node): installs `package` only when `command` is missing.
sj_ensure_command() {
  local command=$1 package=$2
  command -v "$command" >/dev/null && return 0
  sj_ensure_packages "$package"
}
