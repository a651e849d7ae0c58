#pragma once
#include <curl/curl.h>

namespace parvex {

// libcurl's process-wide state, set up once at start and cleaned up once at exit; the
// per-request pairs nest inside it.
class CurlGlobal {
public:
    CurlGlobal() { curl_global_init(CURL_GLOBAL_ALL); }
    ~CurlGlobal() { curl_global_cleanup(); }
    CurlGlobal(const CurlGlobal &) = delete;
    CurlGlobal &operator=(const CurlGlobal &) = delete;
};

}  // namespace parvex
