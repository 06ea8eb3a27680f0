#pragma once

#include <memory>
#include <string>

#include "EditorContent.h"

namespace httplib {
class Server;
}

// The stage-editor server's two load routes over HTTP:
//   POST /tx6/load/tx6/normal/NNNN      Normal stage NNNN (from 1)
//   POST /tx6/load/rescue/normal/NAME   the rescue map NAME
// Each answers a ResponseData: 200 with the stage's grid, 404 when there is no such stage or
// map, 400 for a body that is not a JSON object or a bad map name, 500 for a map that does not
// read; the failures carry error true and the reason in textValue.
class EditorServer {
public:
    explicit EditorServer(EditorContent content);
    ~EditorServer();
    EditorServer(const EditorServer&) = delete;
    EditorServer& operator=(const EditorServer&) = delete;

    // The bound port (port 0 picks a free one), or -1 when the address cannot be bound.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); false when it could not serve.
    bool Run();
    void Stop();

private:
    void routes();

    EditorContent content_;
    std::unique_ptr<httplib::Server> http_;
};
