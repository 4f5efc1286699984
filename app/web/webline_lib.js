// Emscripten helpers SDL's browser glue calls without declaring them; pulled in through this
// library's dependency list (app/web/main.cpp calls webline_keep_helpers once).
mergeInto(LibraryManager.library, {
  webline_keep_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  webline_keep_helpers: function () {},
});
