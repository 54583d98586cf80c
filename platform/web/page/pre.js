// Runs before the program starts: mounts the data folder on IndexedDB and reads the stored
// paintings and settings into it, so that main() opens the settings store as it was left; and
// unpacks the start package (fetched by the page since it opened) into /assets.
//
// A package (scripts/web-build) is a little-endian 32-bit length, that many bytes of JSON
// index ({"files": [[path, start, end], ...]}, offsets after the index), then the files' bytes.
// The late package's files are also listed in the start package's index ("late"): the start
// package holds their stand-ins. (Emscripten's JavaScript optimiser here does not know
// destructuring: none is used.)
Module.cbUnpack = function (buffer, done) {
  const bytes = new Uint8Array(buffer);
  const length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
  const index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
  const body = 4 + length;
  const paths = [];
  for (const file of index.files) {
    const path = file[0], start = file[1], end = file[2];
    const folder = path.slice(0, path.lastIndexOf("/"));
    if (folder) FS.mkdirTree(folder);
    FS.writeFile(path, bytes.subarray(body + start, body + end));
    paths.push(path);
  }
  done(paths, index);
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("data-folder");
  FS.syncfs(true, function (err) {
    if (err) console.warn("stored paintings could not be read: " + err);
    removeRunDependency("data-folder");
  });
  addRunDependency("start-package");
  Module.cbStartPackage.then(function (buffer) {
    Module.cbUnpack(buffer, function (paths, index) {
      if (Module.cbLate) Module.cbLate.expect(index.late || []);
    });
    removeRunDependency("start-package");
  }, function (e) {
    console.warn("the game's files could not be fetched: " + e);
    if (Module.onStartFailed) Module.onStartFailed();
  });
});
