// Before the game starts: can this page keep progress (localStorage), and is it the one tab that
// does (a Web Lock held while the page lives)? The game reads Module.pocketTowersStore.
Module["preRun"] = Module["preRun"] || [];
if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
Module["preRun"].push(function () {
  var store = (Module["pocketTowersStore"] = { available: true, owner: true, why: "" });
  try {
    var probe = "pocket-towers:probe";
    localStorage.setItem(probe, "1");
    localStorage.removeItem(probe);
  } catch (e) {
    store.available = false;
    store.why = (e && e.name) || String(e);
    return;
  }
  // Without Web Locks every tab keeps the whole file at each commit: never a torn store.
  if (!navigator.locks || !navigator.locks.request) return;
  addRunDependency("pocket-towers-lock");
  var settled = false;
  var settle = function (owner) {
    if (settled) return;
    settled = true;
    store.owner = owner;
    removeRunDependency("pocket-towers-lock");
  };
  navigator.locks
    .request("pocket-towers-progress", { ifAvailable: true }, function (lock) {
      settle(!!lock);
      // Held until the page goes away.
      if (lock) return new Promise(function () {});
    })
    .catch(function () {
      settle(true);
    });
});
