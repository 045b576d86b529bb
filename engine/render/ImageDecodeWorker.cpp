/*
 * Runs a queue of decoding jobs shared between the main thread and the workers. _mutex guards
 * _jobs and _stopping; _threads needs no lock, as the workers never touch it. Whoever moves a job
 * out of the queue under the lock owns it, so each job is decoded at most once, and decoding
 * itself runs unlocked.
 */
#include "engine/render/ImageDecodeWorker.h"

#include <algorithm>

namespace engine {

namespace {

constexpr unsigned kMostThreads = 4;

} // namespace

ImageDecodeWorker::~ImageDecodeWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        // Destroying a queued job breaks its promise, so get() on its future throws instead of
        // waiting forever.
        _jobs.clear();
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

std::shared_future<ImageDecodeWorker::Result> ImageDecodeWorker::enqueue(std::string path, float pixelsPerPoint,
                                                                         Done done) {
    std::shared_future<Result> result;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back({std::move(path), pixelsPerPoint, std::move(done), {}});
        result = _jobs.back().result.get_future().share();
    }
    if (_threads.empty()) {
        // Leave a core to the main thread; a few decoders are all a screen's pictures need.
        unsigned cores = std::thread::hardware_concurrency();
        // hardware_concurrency() may return 0 when the count is unknown, which gives one thread; 8
        // cores give 4.
        unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostThreads);
        for (unsigned i = 0; i < count; ++i) {
            _threads.emplace_back([this] { run(); });
        }
    }
    _wake.notify_one();
    return result;
}

void ImageDecodeWorker::hurry(const std::string& path) {
    Job job;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Matches by path alone; with duplicates the earliest queued job is taken.
        auto queued = std::find_if(_jobs.begin(), _jobs.end(), [&path](const Job& j) { return j.path == path; });
        if (queued == _jobs.end()) {
            return; // started already, or never asked for
        }
        job = std::move(*queued);
        _jobs.erase(queued);
    }
    decode(job);
}

void ImageDecodeWorker::dropQueued() {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.clear();
}

void ImageDecodeWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        decode(job);
    }
}

void ImageDecodeWorker::decode(Job& job) {
    auto picture = std::make_shared<DecodedPicture>(DecodedPicture::fromFile(job.path, job.pixelsPerPoint));
    // The future gets its copy of the pointer first, because the next line moves the pointer away.
    job.result.set_value(picture);
    job.done(std::move(picture));
}

} // namespace engine
