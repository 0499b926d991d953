// Runs before the game's main: the saves folder lives in IndexedDB, loaded into emscripten's file
// system before main opens the settings file, and copied back after each committed write.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('tidebreak: cannot read the saves from IndexedDB: ' + error);
    removeRunDependency('saves');
  });
});

// One copy to IndexedDB at a time; a write during a copy asks for one more after it. The count
// of finished copies and the pending flag tell a page (or a test) when a reload keeps everything.
Module.savesCopied = 0;
Module.savesPending = false;
(function () {
  var busy = false, again = false;
  Module.tidebreakSyncSaves = function () {
    Module.savesPending = true;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.error('tidebreak: cannot write the saves to IndexedDB: ' + error);
      Module.savesCopied++;
      if (again) {
        again = false;
        Module.tidebreakSyncSaves();
      } else {
        Module.savesPending = false;
      }
    });
  };
})();
