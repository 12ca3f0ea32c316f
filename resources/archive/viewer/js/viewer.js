// The engagement file's viewer: builds the tree of sections and papers from steps_json.js and the search list from
// files_json.js, and shows what is chosen in the page frame. It reads nothing but the scripts that the page loads, so
// that it works from a folder without a server.
(function () {
  "use strict";

  var kind = window.viewerKind || { ext: ".html" };
  var texts = window.localization || {};
  var steps = window.steps || {};
  var rows = (window.files && window.files.aaData) || [];
  var frame = document.getElementById("page");
  var current = null;

  function text(key, fallback) {
    return texts[key] || fallback;
  }

  function asList(value) {
    if (value === undefined || value === null) return [];
    return Array.isArray(value) ? value : [value];
  }

  function isTrue(value) {
    return String(value).toLowerCase() === "true";
  }

  // A path below "items" as an address: each part is encoded, so that any character of a name reaches the file.
  function address(path) {
    return "items/" + String(path).split("/").map(encodeURIComponent).join("/");
  }

  function element(tag, className, content) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (content !== undefined) node.textContent = content;
    return node;
  }

  function link(caption, path, title) {
    var anchor = element("a", "", caption);
    anchor.href = address(path);
    anchor.target = "page";
    if (title) anchor.title = title;
    return anchor;
  }

  function caption(node) {
    return [node.Shif, node.Name].filter(function (part) { return part; }).join(" ");
  }

  function marks(node, into) {
    var completed = element("span", "mark", isTrue(node.Completed) ? "\u2713" : "");
    completed.title = isTrue(node.Completed) ? text("strCompleted", "Completed") : "";
    var checked = element("span", "mark checked", isTrue(node.Checked) ? "\u2714" : "");
    checked.title = isTrue(node.Checked) ? text("strChecked", "Checked") : "";
    into.appendChild(completed);
    into.appendChild(checked);
  }

  function paper(item) {
    var entry = element("li", "paper");
    marks(item, entry);
    entry.appendChild(link(caption(item), "Item_" + item.ID + kind.ext, item.Type));
    var files = element("span", "files");
    if (item.URL) {
      // A link paper points outside the file: to an address, or to a place that only its own computer knows.
      if (/^(https?|ftp|mailto):/i.test(item.URL)) {
        var outside = element("a", "", text("strLink", "Link"));
        outside.href = item.URL;
        outside.target = "_blank";
        outside.rel = "noopener";
        outside.title = item.URL;
        files.appendChild(outside);
      } else {
        files.appendChild(element("span", "", item.URL));
      }
    } else if (item.Link) {
      files.appendChild(link(text("strFile", "File"), "files/" + item.Link, item.Link));
    }
    if (item.PDF) files.appendChild(link(text("strPDF", "PDF"), "files/" + item.PDF, item.PDF));
    if (files.childNodes.length) entry.appendChild(files);
    return entry;
  }

  function section(step, open) {
    var entry = element("li", "section");
    var details = element("details");
    details.open = open;
    var summary = element("summary");
    marks(step, summary);
    summary.appendChild(document.createTextNode(caption(step)));
    details.appendChild(summary);
    details.appendChild(children(step));
    entry.appendChild(details);
    return entry;
  }

  function children(step) {
    var list = element("ul");
    asList(step.Steps && step.Steps.Step).forEach(function (child) { list.appendChild(section(child, false)); });
    asList(step.Items && step.Items.Item).forEach(function (item) { list.appendChild(paper(item)); });
    return list;
  }

  function buildTree() {
    var tree = document.getElementById("tree");
    asList(steps.Steps && steps.Steps.Step).forEach(function (child) { tree.appendChild(section(child, true)); });
    asList(steps.Items && steps.Items.Item).forEach(function (item) { tree.appendChild(paper(item)); });
  }

  function searchEntry(row) {
    var entry = element("li");
    var title = element("div");
    var files = asList(row[4]);
    var name = [row[0], row[1]].filter(function (part) { return part; }).join(" ");
    if (files.length) title.appendChild(link(name, files[0].file, row[2]));
    else title.textContent = name;
    files.slice(1).forEach(function (file) {
      title.appendChild(document.createTextNode(" "));
      title.appendChild(link(String(file.type).toUpperCase(), file.file));
    });
    entry.appendChild(title);
    entry.appendChild(element("div", "type", row[2]));
    if (row[3]) entry.appendChild(element("div", "description", row[3]));
    entry.searchText = [row[0], row[1], row[2], row[3]].join(" ").toLowerCase();
    return entry;
  }

  function buildSearch() {
    var results = document.getElementById("results");
    var entries = rows.map(searchEntry);
    entries.forEach(function (entry) { results.appendChild(entry); });
    var query = document.getElementById("query");
    var count = document.getElementById("count");
    function filter() {
      var words = query.value.toLowerCase().split(/\s+/).filter(function (word) { return word; });
      var shown = 0;
      entries.forEach(function (entry) {
        var match = words.every(function (word) { return entry.searchText.indexOf(word) >= 0; });
        entry.hidden = !match;
        if (match) shown++;
      });
      count.textContent = shown ? shown + " " + text("strFound", "found") : text("strNoMatch", "Nothing matches.");
    }
    query.placeholder = text("strSearchHint", "Code, name, type or description");
    query.addEventListener("input", filter);
    filter();
  }

  function selectTab(tree) {
    document.getElementById("tabTree").setAttribute("aria-selected", String(tree));
    document.getElementById("tabSearch").setAttribute("aria-selected", String(!tree));
    document.getElementById("treePanel").hidden = !tree;
    document.getElementById("searchPanel").hidden = tree;
    if (!tree) document.getElementById("query").focus();
  }

  function expandAll(open) {
    Array.prototype.forEach.call(document.querySelectorAll("#tree details"), function (details) {
      details.open = open;
    });
  }

  var start = "common" + kind.ext;
  var title = steps.Name ? text("strAuditOf", "Audit of") + " " + steps.Name : text("strBriskenAuditArchive", "");
  document.title = text("strBriskenAuditArchive", "Engagement file") + (steps.Name ? " - " + steps.Name : "");
  document.getElementById("title").textContent = title;
  document.getElementById("subtitle").textContent = steps.Shif || "";
  document.getElementById("tabTree").textContent = text("strDocuments", "Documents");
  document.getElementById("tabSearch").textContent = text("strSearch", "Search");
  document.getElementById("tabTree").addEventListener("click", function () { selectTab(true); });
  document.getElementById("tabSearch").addEventListener("click", function () { selectTab(false); });
  var startLink = document.getElementById("startPage");
  startLink.textContent = text("strStartPage", "Start page");
  startLink.href = address(start);
  document.getElementById("expandAll").textContent = text("strExpandAll", "Expand all");
  document.getElementById("expandAll").addEventListener("click", function () { expandAll(true); });
  document.getElementById("collapseAll").textContent = text("strCollapseAll", "Collapse all");
  document.getElementById("collapseAll").addEventListener("click", function () { expandAll(false); });
  document.getElementById("side").addEventListener("click", function (event) {
    var anchor = event.target.closest && event.target.closest("a[target=page]");
    if (!anchor) return;
    if (current) current.classList.remove("current");
    current = anchor;
    current.classList.add("current");
  });

  buildTree();
  buildSearch();
  frame.src = address(start);
  document.body.setAttribute("data-ready", "true");
})();
