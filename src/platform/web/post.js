// After the toolchain's own script. Every call that may throw goes through a JavaScript wrapper that
// looks the callee up in the module's function table; this toolchain asks the table each time, which
// cost over a second of the start-up's frames. Nothing here changes the table after it is made, so
// each entry is asked once and kept.
(function () {
  var kept = [];
  getWasmTableEntry = function (index) {
    var f = kept[index];
    if (f === undefined) f = kept[index] = wasmTable.get(index);
    return f;
  };
})();
