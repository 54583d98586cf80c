// Runs before the program starts: mounts the data folder on IndexedDB and reads the stored
// paintings and settings into it, so that main() opens the settings store as it was left.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("data-folder");
  FS.syncfs(true, function (err) {
    if (err) console.warn("stored paintings could not be read: " + err);
    removeRunDependency("data-folder");
  });
});
