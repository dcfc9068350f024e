// JavaScript the page's program links (--js-library): what SDL's web code expects of
// the toolchain but this toolchain's release does not give it.
mergeInto(LibraryManager.library, {
  // Browsers start sound only after the player touches the page: SDL hands every
  // audio context it opens to this, and the first tap or key resumes it.
  $autoResumeAudioContext: function(ctx) {
    var types = ['touchend', 'pointerup', 'mousedown', 'keydown'];
    var resume = function() {
      if (ctx.state === 'suspended') ctx.resume();
      if (ctx.state === 'running')
        types.forEach(function(t) { document.removeEventListener(t, resume, true); });
    };
    types.forEach(function(t) { document.addEventListener(t, resume, true); });
  },
  // Called once by main: brings in what SDL's inline JavaScript calls by name.
  escape_web_link__deps: ['$dynCall', '$autoResumeAudioContext'],
  escape_web_link: function() {},
});
