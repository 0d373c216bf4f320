// Before the game starts: the data folder on the browser's storage (IndexedDB through IDBFS), read in
// before the first frame so that the title shows the stored settings and counts. Where the browser
// refuses its storage (some private windows) the game plays on from memory, and says so.
(function () {
  var DATA = '/data';
  var STORE_WAIT_MS = 10000;
  function tellPage(kept) {
    if (typeof zolvaniPage !== 'undefined' && typeof zolvaniPage.storage === 'function') zolvaniPage.storage(kept);
  }
  function storageRefused(why) {
    Module.zolvaniStorage = false;
    if (typeof console !== 'undefined') console.warn('zolvani: progress will not be kept (' + why + ')');
    tellPage(false);
  }
  // Some browsers throw on the mere look at indexedDB when the player has refused sites' storage.
  function hasIndexedDb() {
    try {
      return typeof indexedDB !== 'undefined' && !!indexedDB;
    } catch (e) {
      return false;
    }
  }
  // One write to the storage at a time; a save during one is written by one more after it.
  var syncing = false, again = false;
  Module.zolvaniSync = function () {
    if (Module.zolvaniStorage === false) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('zolvani: could not write progress to the browser storage (' + err + ')');
      if (again) {
        again = false;
        Module.zolvaniSync();
      }
    });
  };
  // Nothing waits to be written out: what the browser test waits for before it reloads the page.
  Module.zolvaniStorageIdle = function () {
    return !syncing && !again;
  };
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    if (!hasIndexedDb()) {
      storageRefused('no IndexedDB');
      return;
    }
    try {
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      storageRefused(e);
      return;
    }
    addRunDependency('zolvani-store');
    // A browser may also never answer (its storage stuck): the game does not wait for it for ever. An
    // answer after that is turned into a refusal where the database is handed over, before anything
    // of it is read into the folder the game is already using.
    var gaveUp = false;
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function (name, callback) {
      getDB(name, function (err, db) {
        callback(gaveUp ? err || 'answered after the game had started' : err, db);
      });
    };
    var waiting = setTimeout(function () {
      gaveUp = true;
      storageRefused('no answer from IndexedDB in ' + STORE_WAIT_MS / 1000 + ' s');
      removeRunDependency('zolvani-store');
    }, STORE_WAIT_MS);
    FS.syncfs(true, function (err) {
      if (gaveUp) return;
      clearTimeout(waiting);
      if (err) {
        storageRefused(err);
      } else {
        Module.zolvaniStorage = true;
        tellPage(true);
      }
      removeRunDependency('zolvani-store');
    });
  });
  // Closing the tab: whatever the last frame saved is written out once more.
  if (typeof window !== 'undefined')
    window.addEventListener('pagehide', function () {
      if (Module.zolvaniStorage && typeof FS !== 'undefined') Module.zolvaniSync();
    });
})();
