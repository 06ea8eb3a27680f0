// trelix-data: converts records between the tool's JSON form and MessagePack, and builds the
// shipped content.
//   trelix-data encode TYPE [--framed] [IN.json]   JSON (file or stdin) to MessagePack on stdout
//   trelix-data decode TYPE [IN]                   plain or framed MessagePack to JSON on stdout
//   trelix-data build CONTENT_DIR OUT_DIR [--source-dir SRC]
//                                                  with SRC, the text keys its code shows are checked
// Bad input ends with exit status 1 and one line on stderr.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ContentBuilder.h"
#include "data/RecordJson.h"

namespace {

// Compared after each block is appended, so at most one buffer beyond the limit is held before
// reading stops.
constexpr std::size_t kMaxInputBytes = 256u * 1024 * 1024;

int Usage() {
    std::cerr << "usage: trelix-data encode TYPE [--framed] [IN.json] | decode TYPE [IN] | build CONTENT_DIR OUT_DIR [--source-dir SRC]\n";
    return 1;
}

int Fail(const std::string& message) {
    std::cerr << "trelix-data: " << message << "\n";
    return 1;
}

// The whole input file (or stdin for an empty path), or nothing when it cannot be read.
std::optional<std::string> ReadInput(const std::string& path, std::string& error) {
    std::istream* in = &std::cin;
    std::ifstream file;
    if (!path.empty()) {
        file.open(path, std::ios::binary);
        if (!file) {
            error = "cannot open " + path;
            return std::nullopt;
        }
        in = &file;
    }
    std::string data;
    char buffer[65536];
    // The last, shorter block makes read() fail although it delivered bytes; gcount() keeps it
    // from being lost. 70000 bytes arrive as 65536, then 4464, and the next pass gets 0 and ends
    // the loop.
    while (in->read(buffer, sizeof buffer) || in->gcount() > 0) {
        data.append(buffer, static_cast<std::size_t>(in->gcount()));
        if (data.size() > kMaxInputBytes) {
            error = "input larger than 256 MiB";
            return std::nullopt;
        }
    }
    // Reaching the end of input sets the eof and fail bits but not bad, so this catches only real
    // read errors.
    if (in->bad()) {
        error = "cannot read " + (path.empty() ? std::string("stdin") : path);
        return std::nullopt;
    }
    return data;
}

bool IsTypeName(const std::string& name) {
    for (const std::string& known : Trelix6::RecordTypeNames()) {
        if (known == name) return true;
    }
    return false;
}

// "--framed" may stand anywhere among the arguments. Of the rest, the first is the type and the
// second the input path; a third one ends in the usage line.
int Encode(const std::vector<std::string>& args) {
    std::string type, path;
    bool framed = false;
    for (const std::string& arg : args) {
        if (arg == "--framed") {
            framed = true;
        } else if (type.empty()) {
            type = arg;
        } else if (path.empty()) {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (type.empty()) return Usage();
    // Checked before any input is read, so a mistyped name fails at once and does not wait for
    // stdin.
    if (!IsTypeName(type)) return Fail("unknown record type: " + type);
    std::string error;
    const auto text = ReadInput(path, error);
    if (!text) return Fail(error);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        return Fail("malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    }
    const Trelix6::RecordJsonResult result = Trelix6::EncodeRecordJson(type, json, framed);
    // Nothing has been written to stdout yet, so a failed conversion leaves no partial output.
    if (!result.ok) return Fail(result.error);
    std::cout.write(reinterpret_cast<const char*>(result.bytes.data()),
                    static_cast<std::streamsize>(result.bytes.size()));
    // Output is buffered, and a write error may show only when it is flushed. Flushing before the
    // stream is tested lets a full disk, for example, reach the exit status.
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write the output");
}

int Decode(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return Usage();
    const std::string& type = args[0];
    if (!IsTypeName(type)) return Fail("unknown record type: " + type);
    std::string error;
    // Without a second argument the path is empty, which makes ReadInput take stdin.
    const auto data = ReadInput(args.size() == 2 ? args[1] : std::string(), error);
    if (!data) return Fail(error);
    // This is a view into data, not a copy, so data must stay alive until the decoding is done.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data->data());
    const Trelix6::RecordJsonDecodeResult result =
        Trelix6::DecodeRecordJson(type, std::span<const std::uint8_t>(bytes, data->size()));
    if (!result.ok) return Fail(result.error);
    // dump() throws on strings that are not valid UTF-8. It runs before anything is printed, and
    // the handler in main turns the exception into exit status 1.
    std::cout << result.json.dump(2) << "\n";
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write the output");
}

int BuildCommand(const std::vector<std::string>& args) {
    std::vector<std::string> dirs;
    std::string sourceDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--source-dir") {
            // The option takes the next argument as its value, so it cannot come last, and it is
            // refused once a source folder is set.
            if (++i == args.size() || !sourceDir.empty()) return Usage();
            sourceDir = args[i];
        } else {
            dirs.push_back(args[i]);
        }
    }
    if (dirs.size() != 2) return Usage();
    // An empty sourceDir stands for "option not given".
    return RunContentBuild(dirs[0], dirs[1], sourceDir);
}

}  // namespace

int main(int argc, char** argv) {
    // This and the reopening of stdin must come before the first input or output. Reopening asks
    // for binary mode, since translated line endings would damage MessagePack input.
    std::ios::sync_with_stdio(false);
    std::freopen(nullptr, "rb", stdin);
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // The check on argc keeps this range valid; a command without arguments gives an empty list.
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "encode") return Encode(args);
        if (command == "decode") return Decode(args);
        if (command == "build") return BuildCommand(args);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    // Reached only for an unknown command, as the known ones return from inside the try block.
    return Usage();
}
