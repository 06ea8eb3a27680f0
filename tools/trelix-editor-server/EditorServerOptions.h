/*
 * Holds the server's settings with their defaults, the usage text, and the parser that fills them
 * from the arguments after the program name.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

// trelix-editor-server's command line.
struct EditorServerOptions {
    static constexpr int kDefaultPort = 8090;

    std::string ContentDir;
    std::string Host = "127.0.0.1";
    int Port = kDefaultPort;  // 0: any free port
    bool Help = false;

    static constexpr const char* kUsage =
        "usage: trelix-editor-server --content DIR [--port P] [--host ADDR]\n"
        "  --content DIR  the game's content folder (its maps/ and tables/)\n"
        "  --port P       port to listen on (default 8090; 0 picks a free one)\n"
        "  --host ADDR    address to bind (default 127.0.0.1, this machine only)\n";

    // Nothing, with `error` set, on a bad command line.
    static std::optional<EditorServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
};
