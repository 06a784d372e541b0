// The HTTP server of bench/download.bench: serves one file on 127.0.0.1,
// at any path, with its Content-Length, and times each answer from the
// request to the last byte written, so two clients are timed alike.
//   download-bench-server FILE
// Prints "http://127.0.0.1:{port}" first, then one line per answer:
//   sent {bytes} {milliseconds} {user agent}
// A path that starts with /held/ gets everything but the last byte, then
// "held {bytes}" is printed and the connection stays open until the server
// is killed: the client's memory can be read while it still downloads.
// A path /zeros/{bytes}/… gets that many zero bytes instead of the file,
// with their Content-Length, and is held before the last byte alike: a
// stream as large as a test needs, without a file of that size.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kPiece = 1 << 20;

std::mutex g_print;

void printLine(const std::string &line)
{
    std::lock_guard lock(g_print);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: download-bench-server FILE\n", stderr);
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size == 0) {
        std::fprintf(stderr, "download-bench-server: cannot read %s\n", argv[1]);
        return 1;
    }
    const size_t size = size_t(info.st_size);
    const auto *bytes = static_cast<const char *>(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0));
    if (bytes == MAP_FAILED) {
        std::perror("download-bench-server: mmap");
        return 1;
    }

    static const std::string zeros(kPiece, '\0');
    httplib::Server server;
    server.Get(".*", [&](const httplib::Request &request, httplib::Response &response) {
        if (request.path.rfind("/zeros/", 0) == 0) {
            const size_t length = std::stoull(request.path.substr(7));
            response.set_content_provider(length, "application/octet-stream",
                                          [=](size_t offset, size_t, httplib::DataSink &sink) {
                for (size_t at = offset; at < length - 1; at += kPiece) {
                    if (!sink.write(zeros.data(), std::min(kPiece, length - 1 - at)))
                        return false;
                }
                printLine("held " + std::to_string(length - 1));
                for (;;)
                    std::this_thread::sleep_for(std::chrono::hours(1));
                return false;
            });
            return;
        }
        const bool held = request.path.rfind("/held/", 0) == 0;
        const std::string agent = request.get_header_value("User-Agent");
        const auto started = std::chrono::steady_clock::now();
        response.set_content_provider(size, "application/octet-stream",
                                      [=](size_t offset, size_t, httplib::DataSink &sink) {
            const size_t end = held ? size - 1 : size;
            for (size_t at = offset; at < end; at += kPiece) {
                if (!sink.write(bytes + at, std::min(kPiece, end - at)))
                    return false;
            }
            if (held) {
                printLine("held " + std::to_string(end));
                for (;;)
                    std::this_thread::sleep_for(std::chrono::hours(1));
            }
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
            printLine("sent " + std::to_string(size) + " " + std::to_string(ms.count()) + " " + agent);
            return true;
        });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fputs("download-bench-server: cannot listen on 127.0.0.1\n", stderr);
        return 1;
    }
    printLine("http://127.0.0.1:" + std::to_string(port));
    server.listen_after_bind();
    return 0;
}
