// The start page lists every report that an engagement file may hold; it keeps only those that this one holds, as the
// file list names them.
(function () {
  "use strict";
  var held = {};
  ((window.files && window.files.aaData) || []).forEach(function (row) {
    (row[4] || []).forEach(function (file) { held[file.file] = true; });
  });
  Array.prototype.forEach.call(document.querySelectorAll("a[data-file]"), function (anchor) {
    if (!held[anchor.getAttribute("data-file")]) anchor.parentNode.removeChild(anchor);
  });
  Array.prototype.forEach.call(document.querySelectorAll("li.report"), function (entry) {
    if (!entry.querySelector("a")) entry.parentNode.removeChild(entry);
  });
  Array.prototype.forEach.call(document.querySelectorAll("section.links"), function (block) {
    if (!block.querySelector("li")) block.parentNode.removeChild(block);
  });
})();
