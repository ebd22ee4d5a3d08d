#pragma once
#include <functional>
#include <map>
#include <string>

// Plain HTTP requests to a web service that answers with JSON objects: form fields or a query go
// out, the answer's members come back to the callback on the main thread (each as its text: a
// string member as the string, any other as its JSON text). An answer that is not a JSON object,
// or a request that got no answer, is logged and the callback is not called.
class API {
public:
    using Params = std::map<std::string, std::string>;
    using Answer = std::map<std::string, std::string>;
    using Callback = std::function<void(const Answer&)>;

    static void Request(const std::string& url, const std::string& method, const Params* param, Callback callback);
    // GET with the parameters as the query, each key and value escaped on its own.
    static void Get(const std::string& url, const Params* param, Callback callback);
};
