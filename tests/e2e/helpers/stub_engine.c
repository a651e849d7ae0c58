/* A library under the engine library's name that offers none of its entry points. */
__attribute__((visibility("default"))) int parvex_stub_engine = 1;
