// Under node the replay tool runs a long script in a few long calls, and V8
// moves a WebAssembly function up to its optimising compiler only when the
// function is next entered: in some runs the main loop stayed with the quick
// first compile for the whole script and took half as long again. Compiling
// optimised from the start costs about 0.2 s at load and makes every run as
// fast as the best.
try {
  require("v8").setFlagsFromString("--no-liftoff");
} catch (e) {
  // Another engine: it compiles as it will.
}
