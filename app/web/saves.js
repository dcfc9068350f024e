// The page's saves (linked with --pre-js, so it shares the runtime's scope). The game
// writes its files into /data, which lives in memory; each file it replaces is copied
// to IndexedDB at once, in a transaction of its own started while the save is being
// made, so that a browser killed at any moment loses at most the save being copied
// (the old copy stays whole: a transaction lands entirely or not at all). The store's
// layout is the file system's own (IDBFS: one entry per path), which reads the
// files back before the game starts.
//
// Without IndexedDB (a private window, a locked-down browser) or when it cannot be
// read, the files stay in memory and the game says once that progress is not kept.
// A copy that fails (storage full) is said once, to the console and to the player;
// the next save copies its whole file again, and the first that lands ends it.
//
// IDBFS of this toolchain (emscripten 3.1.6) never calls back when a transaction is
// aborted or a request fails (its handlers read `this.error` where `this` is not the
// request), which once stopped every later copy: the whole-folder copy below is our
// own, with every outcome handled.
//
// The page reaches it through Module (escapeSavesMount, escapeSavesCopy,
// escapeSavesSyncAll, escapeSaves), which keeps the optimizer from dropping it.
(function() {
var escapeSaves = {
  lasting: false,  // /data is read from and copied to IndexedDB
  failing: false,  // the last copy did not land
  pending: 0,      // copies handed to IndexedDB and not finished
  landed: 0,
  failed: 0,
  db: null,
  syncing: false,
  syncAgain: false,
};

// The page's counters (the tests read them): copies finished, landed or not.
function escapeSavesFinished(err) {
  escapeSaves.pending--;
  Module.escapeSaved = (Module.escapeSaved || 0) + 1;
  if (!err) {
    escapeSaves.landed++;
    if (escapeSaves.failing) console.log('saves: copied to IndexedDB again');
    escapeSaves.failing = false;
    return;
  }
  escapeSaves.failed++;
  if (escapeSaves.failing) return;
  escapeSaves.failing = true;
  console.error('saves: cannot copy to IndexedDB (' + escapeSavesWhy(err) +
                '); progress stays in this page until a copy lands. Not repeated until then');
  if (Module._escape_web_saves_failed) Module._escape_web_saves_failed();
}

function escapeSavesWhy(err) {
  if (!err) return 'aborted';
  return (err.name ? err.name + ': ' : '') + (err.message || String(err));
}

// One readwrite transaction on the file store whose end, whatever it is, calls
// `done` exactly once.
function escapeSavesTransaction(done) {
  var finished = false;
  var finish = function(err) {
    if (finished) return;
    finished = true;
    done(err);
  };
  var tx;
  try {
    tx = escapeSaves.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
  } catch (e) {
    finish(e);
    return null;
  }
  tx.oncomplete = function() { finish(null); };
  // A failed request aborts the transaction; the abort is what ends it.
  tx.onerror = function(e) { if (e.target && e.target.error) tx.escapeError = e.target.error; };
  tx.onabort = function() { finish(tx.error || tx.escapeError || new Error('transaction aborted')); };
  return tx;
}

// Copies the file at `path` as it is now; a path that is gone (a file moved aside)
// copies the whole folder instead, which also drops the entry.
function escapeSavesCopy(path) {
  if (!escapeSaves.lasting) return;
  var entry;
  try {
    var stat = FS.stat(path);
    if (!FS.isFile(stat.mode)) return;
    entry = {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
  } catch (e) {
    escapeSavesSyncAll();
    return;
  }
  escapeSaves.pending++;
  var tx = escapeSavesTransaction(escapeSavesFinished);
  if (!tx) return;
  try {
    tx.objectStore(IDBFS.DB_STORE_NAME).put(entry, path);
  } catch (e) {
    tx.escapeError = e;
    try { tx.abort(); } catch (ignored) {}
  }
}

// The folder's entries in IndexedDB (path -> timestamp).
function escapeSavesRemote(callback) {
  var entries = {};
  var tx;
  try {
    tx = escapeSaves.db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
  } catch (e) {
    callback(e);
    return;
  }
  var answered = false;
  var answer = function(err) {
    if (answered) return;
    answered = true;
    callback(err, entries);
  };
  tx.onabort = function() { answer(tx.error || new Error('transaction aborted')); };
  tx.oncomplete = function() { answer(null); };
  tx.objectStore(IDBFS.DB_STORE_NAME).index('timestamp').openKeyCursor().onsuccess = function(e) {
    var cursor = e.target.result;
    if (!cursor) return;
    entries[cursor.primaryKey] = cursor.key;
    cursor.continue();
  };
}

// Makes IndexedDB hold exactly the files of /data; a copy asked for while one runs
// follows it.
function escapeSavesSyncAll() {
  if (!escapeSaves.lasting) return;
  if (escapeSaves.syncing) {
    escapeSaves.syncAgain = true;
    return;
  }
  escapeSaves.syncing = true;
  escapeSaves.pending++;
  var end = function(err) {
    escapeSaves.syncing = false;
    escapeSavesFinished(err);
    if (escapeSaves.syncAgain) {
      escapeSaves.syncAgain = false;
      escapeSavesSyncAll();
    }
  };
  escapeSavesRemote(function(err, remote) {
    if (err) return end(err);
    var tx = escapeSavesTransaction(end);
    if (!tx) return;
    try {
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      var local = {};
      FS.readdir('/data').forEach(function(name) {
        if (name === '.' || name === '..') return;
        var path = '/data/' + name;
        var stat = FS.stat(path);
        if (!FS.isFile(stat.mode)) return;
        local[path] = true;
        if (remote[path] && remote[path].getTime() === stat.mtime.getTime()) return;
        store.put({timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)}, path);
      });
      Object.keys(remote).forEach(function(path) {
        if (!local[path] && path.indexOf('/data/') === 0) store.delete(path);
      });
    } catch (e) {
      tx.escapeError = e;
      try { tx.abort(); } catch (ignored) {}
    }
  });
}

// preRun: /data on IndexedDB, read in before the game starts; without it, in memory.
function escapeSavesMount() {
  FS.mkdir('/data');
  var unavailable = function(why) {
    escapeSaves.lasting = false;
    Module.escapeNoStorage = true;
    console.warn('saves: no IndexedDB (' + why + '); progress is kept in this page only');
  };
  var idb = null;
  try {
    idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
  } catch (e) {
    idb = null;  // some browsers throw on the very name when storage is blocked
  }
  if (!idb) {
    unavailable('this browser gives none');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('saves');
  var ready = function() { removeRunDependency('saves'); };
  IDBFS.getDB('/data', function(err, db) {
    if (err || !db) {
      unavailable(escapeSavesWhy(err));
      return ready();
    }
    escapeSaves.db = db;
    escapeSavesRemote(function(err2, remote) {
      if (err2) {
        unavailable(escapeSavesWhy(err2));
        return ready();
      }
      // The files in, one request each, in one transaction.
      var paths = Object.keys(remote).filter(function(p) { return p.indexOf('/data/') === 0; });
      if (!paths.length) {
        escapeSaves.lasting = true;
        return ready();
      }
      var tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
      } catch (e) {
        unavailable(escapeSavesWhy(e));
        return ready();
      }
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      paths.forEach(function(path) {
        store.get(path).onsuccess = function(e) {
          var entry = e.target.result;
          if (!entry || !entry.contents) return;
          try {
            FS.writeFile(path, entry.contents);
            FS.chmod(path, entry.mode);
            FS.utime(path, entry.timestamp, entry.timestamp);
          } catch (e2) {
            console.error('saves: cannot restore ' + path + ': ' + e2);
          }
        };
      });
      tx.oncomplete = function() {
        escapeSaves.lasting = true;
        ready();
      };
      tx.onabort = function() {
        unavailable(escapeSavesWhy(tx.error));
        ready();
      };
    });
  });
}

Module['escapeSaves'] = escapeSaves;
Module['escapeSavesMount'] = escapeSavesMount;
Module['escapeSavesCopy'] = escapeSavesCopy;
Module['escapeSavesSyncAll'] = escapeSavesSyncAll;
})();
