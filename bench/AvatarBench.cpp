// The avatar made from a phone's photo: a 4000 x 3000 JPEG, a 4096 x 4096 JPEG and a 4096 x 4096 PNG
// (the largest picture decoded), made here as a camera's would be, with gradients and grain.
//
// 1. The avatar alone, from the photo's bytes to the round preview and the JPEG sent, each round in a
//    process of its own (forked): its time and the peak memory of that process, beside a process
//    that only holds the photo's bytes and one that makes it from the whole decoded photo, by turns.
// 2. The application: the shell signs in, opens the avatar screen, is handed the photo by the image
//    picker and uploads the avatar, to the end of the process, with a picture of each screen; by turns with
//    the same road handed a 250 x 250 picture. Peak memory and time of each, medians with their spread.
//
// Usage: bench_avatar VELTARO [ROUNDS]
#include "CurlTiming.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageTransform.h"
#include "platform/ui/ImagePickerController.h"
#include "server/SchoolServer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using bench::spread;

// Gradients, a bright disc and grain: a picture a JPEG encoder works on as on a photo.
std::vector<std::uint8_t> photoPixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    unsigned seed = 3;
    std::size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int grain = static_cast<int>((seed >> 16) % 11) - 5;
            const double dx = x - width * 0.55, dy = y - height * 0.45;
            const bool disc = dx * dx + dy * dy < width * width / 20.0;
            auto channel = [&](double value) {
                return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + grain, 0, 255));
            };
            pixels[at++] = channel(disc ? 235 : 200.0 * x / width + 30);
            pixels[at++] = channel(disc ? 190 : 180.0 * y / height + 40);
            pixels[at++] = channel(disc ? 120 : 128 + 90 * std::sin(x * 0.01 + y * 0.007));
            pixels[at++] = 255;
        }
    return pixels;
}

std::string photoPath(const std::filesystem::path& folder, int width, int height, bool png) {
    return (folder / (std::to_string(width) + "x" + std::to_string(height) + (png ? ".png" : ".jpg")))
        .string();
}

void writePhoto(const std::filesystem::path& folder, int width, int height, bool png) {
    const auto picture = ui::Image::fromPixels(width, height, photoPixels(width, height));
    const std::string bytes =
        png ? image::ImageEncoder::encodePng(*picture) : image::ImageEncoder::encodeJpeg(*picture, 0.9);
    std::ofstream(photoPath(folder, width, height, png), std::ios::binary) << bytes;
}

struct Run {
    double seconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

Run finish(pid_t pid, Clock::time_point start) {
    Run run;
    int status = 0;
    rusage usage{};
    if (pid <= 0 || ::wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = secondsSince(start);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The shell through the avatar road with the picture at `photo`, to the end of the process.
Run applicationRoad(const std::string& veltaro, const std::string& baseUrl, const std::string& photo,
                    const std::filesystem::path& folder) {
    const auto script = folder / "avatar.vsh";
    std::ofstream(script)
        << "press intro1@2x.png\ntap 我的\npress my_course.png\ntap 手机号/用户名\ntype zhangsan\n"
           "tap 密码\ntype 123456\ntap 登录\nwait 1\npress set.png\nwait 1\ntap @160,120\n"
           "expect 设置头像\npick "
        << photo << "\ntap 从相册里选一张\nexpect 设置头像\ntap 完成\nexpect 退出登录\n";
    const auto home = folder / "home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    // With a picture of every screen, as the walk of the screens takes them.
    const auto shots = folder / "shots";
    std::filesystem::remove_all(shots);
    std::vector<std::string> args{veltaro,    "--base-url",    baseUrl,   "--home",      home.string(),
                                  "--script", script.string(), "--shots", shots.string()};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, veltaro.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return finish(pid, start);
}

// How the avatar is made from the photo's bytes: not at all (the process only reads them), drawn into
// the square while the photo is decoded a row at a time, or from the whole decoded photo's centred
// square as the picker hands a picture it was given decoded.
enum class Making { BytesOnly, RowByRow, Decoded };

// The avatar alone from the photo's bytes, in a process of its own. The time is the child's own,
// handed back through a pipe.
Run avatarAlone(const std::string& photo, Making making) {
    int times[2];
    if (::pipe(times) != 0) return {};
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(times[0]);
        std::ifstream file(photo, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        const auto began = Clock::now();
        bool ok = !bytes.empty();
        if (making != Making::BytesOnly) {
            ui::ImagePtr square;
            if (making == Making::RowByRow) {
                square = image::ImageDecoder::decodeCentredSquare(bytes, 250);
            } else if (const auto picture = image::ImageDecoder::decode(bytes)) {
                square = image::ImageTransform::scaled(*ui::ImagePickerController::centredSquare(picture),
                                                       250, 250);
            }
            const auto round =
                square ? image::ImageTransform::circleCut(*square, 1, ui::Color::red()) : nullptr;
            const std::string jpeg = square ? image::ImageEncoder::encodeJpeg(*square, 0.5) : std::string();
            ok = round && !jpeg.empty();
        }
        const double seconds = secondsSince(began);
        [[maybe_unused]] auto written = ::write(times[1], &seconds, sizeof seconds);
        ::_exit(ok ? 0 : 1);
    }
    ::close(times[1]);
    Run run = finish(pid, start);
    double seconds = -1;
    if (::read(times[0], &seconds, sizeof seconds) == sizeof seconds) run.seconds = seconds;
    ::close(times[0]);
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s VELTARO [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string veltaro = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const auto folder =
        std::filesystem::temp_directory_path() / ("veltaro-avatar-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Photo {
        const char* name;
        std::string path;
    };
    const std::vector<Photo> photos{{"4000 x 3000 JPEG", photoPath(folder, 4000, 3000, false)},
                                    {"4096 x 4096 JPEG", photoPath(folder, 4096, 4096, false)},
                                    {"4096 x 4096 PNG", photoPath(folder, 4096, 4096, true)}};
    const std::string small = photoPath(folder, 250, 250, false);
    // Made in a process of their own: a process started from this one begins with this one's peak
    // memory as its own, so this one must never hold the photos' pixels.
    const pid_t maker = ::fork();
    if (maker == 0) {
        writePhoto(folder, 4000, 3000, false);
        writePhoto(folder, 4096, 4096, false);
        writePhoto(folder, 4096, 4096, true);
        writePhoto(folder, 250, 250, false);
        ::_exit(0);
    }
    if (!finish(maker, Clock::now()).ok) {
        std::fprintf(stderr, "the photos were not made\n");
        return 1;
    }

    int failures = 0;
    std::printf(
        "the avatar alone, from the photo's bytes to the round preview and the JPEG sent (%d rounds, a\n"
        "process each; the peak is the process's, which holds the photo's bytes)\n",
        rounds);
    for (const auto& photo : photos) {
        std::vector<double> seconds, peak, bytesOnly, wholeSeconds, wholePeak;
        for (int i = 0; i < rounds; ++i) {
            // The three by turns, each round starting with the next.
            Run made, held, whole;
            for (int turn = 0; turn < 3; ++turn)
                switch ((i + turn) % 3) {
                case 0:
                    made = avatarAlone(photo.path, Making::RowByRow);
                    break;
                case 1:
                    held = avatarAlone(photo.path, Making::BytesOnly);
                    break;
                default:
                    whole = avatarAlone(photo.path, Making::Decoded);
                    break;
                }
            failures += !made.ok || !held.ok || !whole.ok;
            seconds.push_back(made.seconds * 1000);
            peak.push_back(made.peakMiB);
            bytesOnly.push_back(held.peakMiB);
            wholeSeconds.push_back(whole.seconds * 1000);
            wholePeak.push_back(whole.peakMiB);
        }
        std::printf("  %-18s %s, peak %s; holding the bytes only %s\n", photo.name,
                    spread(seconds, "ms", 0).c_str(), spread(peak, "MiB", 1).c_str(),
                    spread(bytesOnly, "MiB", 1).c_str());
        std::printf("  %-18s from the decoded photo: %s, peak %s\n", "",
                    spread(wholeSeconds, "ms", 0).c_str(), spread(wholePeak, "MiB", 1).c_str());
    }

    server::SchoolServer school;
    if (!school.start()) {
        std::fprintf(stderr, "the stand-in server did not start: %s\n", school.lastError().c_str());
        return 1;
    }
    std::printf(
        "the application's avatar road (sign-in, the avatar screen, the picked picture, the upload, a\n"
        "picture of each screen) to the end of the process, by turns with the same road handed a\n"
        "250 x 250 picture (%d rounds)\n",
        rounds);
    for (const auto& photo : photos) {
        std::vector<double> seconds, peak, smallSeconds, smallPeak;
        for (int i = 0; i < rounds; ++i) {
            // Which goes first alternates from round to round.
            Run big, little;
            if (i % 2 == 0) {
                big = applicationRoad(veltaro, school.baseUrl(), photo.path, folder);
                little = applicationRoad(veltaro, school.baseUrl(), small, folder);
            } else {
                little = applicationRoad(veltaro, school.baseUrl(), small, folder);
                big = applicationRoad(veltaro, school.baseUrl(), photo.path, folder);
            }
            failures += !big.ok || !little.ok;
            seconds.push_back(big.seconds * 1000);
            peak.push_back(big.peakMiB);
            smallSeconds.push_back(little.seconds * 1000);
            smallPeak.push_back(little.peakMiB);
        }
        std::printf("  %-18s %s, peak %s; with 250 x 250: %s, peak %s\n", photo.name,
                    spread(seconds, "ms", 0).c_str(), spread(peak, "MiB", 1).c_str(),
                    spread(smallSeconds, "ms", 0).c_str(), spread(smallPeak, "MiB", 1).c_str());
    }
    std::printf("%-20s %d\n", "failed runs", failures);
    school.stop();
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
