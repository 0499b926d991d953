// The page around the game, after the program's own code. Sound starts on the first tap or key
// (browsers keep audio suspended until then; SDL's audio asks emscripten to resume it on one).
// The saves are copied once more when the page is hidden, for the files written without a sync
// (the analytics file).
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && Module.tidebreakSyncSaves) Module.tidebreakSyncSaves();
});
