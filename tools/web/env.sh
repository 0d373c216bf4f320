# Sourced by the browser build's scripts: Debian's emscripten with a configuration and a cache of our
# own, outside the clone, so that the toolchain's cache and the libraries built for it survive a new
# clone (CI runs in one) and are built once per toolchain and library version.
# Sets ZV_WEB_CACHE (this toolchain's folder), EM_CONFIG, EM_CACHE and NODE_PATH.
zv_em_version="$(dpkg-query -W -f='${Version}' emscripten)"
ZV_WEB_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/zolvani-web/emscripten-${zv_em_version}"
export EM_CONFIG="$ZV_WEB_CACHE/emscripten.config"
export EM_CACHE="$ZV_WEB_CACHE/cache"
# The optimizer's acorn is the one Debian's node packages install.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
mkdir -p "$ZV_WEB_CACHE"
if [ ! -f "$EM_CONFIG" ]; then
  # Debian's configuration freezes the cache in /usr/share; ours lets the toolchain add to its own.
  sed 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$EM_CONFIG.tmp"
  mv "$EM_CONFIG.tmp" "$EM_CONFIG"
fi
# Seeded once, under a lock, so that two builds starting together do not clear each other's copy.
{
  flock 9
  if [ ! -f "$EM_CACHE/.zolvani-seeded" ]; then
    # Start from the system libraries Debian ships built; the toolchain builds only what is missing.
    rm -rf "$EM_CACHE"
    mkdir -p "$EM_CACHE"
    cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
    rm -f "$EM_CACHE/cache.lock"
    touch "$EM_CACHE/.zolvani-seeded"
  fi
} 9>"$ZV_WEB_CACHE/.seed.lock"
