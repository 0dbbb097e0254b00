// ?renderer=software draws with the game's own compositor instead of WebGL (as a machine without
// a GPU does); the default is SDL's WebGL renderer.
Module["preRun"] = Module["preRun"] || [];
if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
Module["preRun"].push(function () {
  var wanted = new URLSearchParams(location.search).get("renderer");
  if (wanted === "software" || wanted === "opengles2") ENV["SDL_RENDER_DRIVER"] = wanted;
});
