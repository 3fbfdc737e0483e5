/*
 * Drives OpenAL sources from the caller's polls instead of a thread of its own: startVoice() sets
 * up a source and fills its first queue, and later voiceFrame() and voiceFinished() calls refill
 * it through service(). A voice takes one of three routes: an attached buffer for a single pass,
 * one buffer queued repeatedly for loops, or small recycled blocks for long sounds. Shared buffers
 * live in buffers_, while blocks and private passes belong to their voice and go in release(). The
 * back end's context is made current before a source is touched, because OpenAL calls act on the
 * current context.
 */
#include "platform/media/OpenAlSoundBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numbers>

namespace platform::media {

namespace {

// The last message ALSA had for the error stream, kept to name the reason of a failure.
struct OpenAlAlsaMessages {
    // ALSA reports on whichever thread met the error, so the text is written and read under this
    // lock.
    std::mutex mutex;
    std::string last;
};

OpenAlAlsaMessages& alsaMessages() {
    static OpenAlAlsaMessages messages;
    return messages;
}

// ALSA's error handler type: the place, the error number and a printf format.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

// The printf arguments are valid only during the call, so the text is formatted at once. It is cut
// at 511 characters, and each message replaces the one before.
void keepAlsaMessage(const char*, int, const char*, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message(text);
    // ALSA passes negative errno values while strerror() wants positive ones: an err of -2 appends
    // the text for error 2 in brackets, and 0 appends nothing.
    if (err != 0) message += std::string(" (") + std::strerror(err > 0 ? err : -err) + ")";
    OpenAlAlsaMessages& m = alsaMessages();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.last = std::move(message);
}

// Before OpenAL's first call: its log level from the environment, and ALSA's handler. OpenAL
// loads ALSA itself; loading it first here gives both the same library, with the handler set.
void quietSoundLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;  // the user asked for the libraries' logs
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
        // The handle is never closed, since unloading the library would lose the handler set in
        // it. Without ALSA the failure reason just goes without its words.
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return;
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&keepAlsaMessage);
    });
}

// Returns a copy, made under the lock. It is empty when ALSA reported nothing, and also when
// ALSOFT_LOGLEVEL was set, because the handler is then not installed.
std::string lastAlsaMessage() {
    OpenAlAlsaMessages& m = alsaMessages();
    std::lock_guard<std::mutex> lock(m.mutex);
    return m.last;
}

}  // namespace

// Owns both handles, so an early return from open() closes whatever was opened by then.
struct OpenAlSoundBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool stereoAngles = false;

    ~Device() {
        // OpenAL refuses to destroy the current context, or to close a device that still has one,
        // hence this order.
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

std::shared_ptr<OpenAlSoundBackend> OpenAlSoundBackend::open(const char* deviceName, std::string* reason) {
    return open(deviceName, reason, Streaming{});
}

std::shared_ptr<OpenAlSoundBackend> OpenAlSoundBackend::open(const char* deviceName, std::string* reason,
                                                             Streaming streaming) {
    quietSoundLibraries();
    auto fail = [&](const std::string& why) -> std::shared_ptr<OpenAlSoundBackend> {
        if (reason) *reason = why;
        return nullptr;
    };
    std::string which = deviceName ? "the device \"" + std::string(deviceName) + "\"" : "the default device";
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(deviceName);
    if (!device->device) {
        std::string alsa = lastAlsaMessage();
        return fail("OpenAL could not open " + which + (alsa.empty() ? "" : ": " + alsa));
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        // The error is read while the device is still open; returning destroys `device` and closes
        // it.
        const ALCchar* error = alcGetString(device->device, alcGetError(device->device));
        return fail("OpenAL could not start playing on " + which + ": " + (error ? error : "unknown error"));
    }
    device->stereoAngles = alIsExtensionPresent("AL_EXT_STEREO_ANGLES") == AL_TRUE;
    alDistanceModel(AL_NONE);
    auto backend = std::shared_ptr<OpenAlSoundBackend>(new OpenAlSoundBackend());
    backend->streaming_ = streaming;
    // A single block could only be refilled after it had played out, which would stop the source
    // each time. With two, one plays while the other is refilled.
    backend->streaming_.blocks = std::max(streaming.blocks, 2);
    backend->device_ = std::move(device);
    return backend;
}

OpenAlSoundBackend::~OpenAlSoundBackend() {
    if (!device_) return;
    alcMakeContextCurrent(device_->context);
    // Sources go before buffers because OpenAL will not delete a buffer that a source still uses.
    // device_ is destroyed after this body, so the context outlives both.
    for (auto& [id, voice] : voices_) release(voice);
    voices_.clear();
    for (auto& [key, uploaded] : buffers_) alDeleteBuffers(1, &uploaded.buffer);
    buffers_.clear();
}

void OpenAlSoundBackend::dropUnusedBuffers() {
    // Every voice holds its buffer's owner, so an expired owner means no source uses it.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.owner.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned OpenAlSoundBackend::bufferFor(const std::shared_ptr<const SoundBuffer>& sound) {
    // Entries are keyed by address, so dead ones must go before the lookup: a new sound allocated
    // where an old one lay would otherwise be given the old samples.
    dropUnusedBuffers();
    auto it = buffers_.find(sound.get());
    if (it != buffers_.end()) return it->second.buffer;
    ALuint buffer = 0;
    // Reading the error clears it, so the check below sees only what alGenBuffers() did.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = sound->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, sound->samples().data(),
                 static_cast<ALsizei>(sound->samples().size() * sizeof(int16_t)), sound->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // OpenAL has its own copy of the samples by now. The entry's owner is weak, so this cache does
    // not keep the decoded sound in memory.
    buffers_[sound.get()] = {sound, buffer};
    return buffer;
}

// Used both before the first play and for later updates. A volume that is negative or not finite
// becomes silence, and a pan that is not finite becomes the centre.
void OpenAlSoundBackend::apply(const Voice& voice, const VoiceSettings& settings) {
    ALuint s = voice.source;
    float gain = static_cast<float>(std::isfinite(settings.volume) ? std::max(settings.volume, 0.0) : 0.0);
    // OpenAL caps a source's gain at AL_MAX_GAIN, which starts at 1, so the cap is raised first: a
    // volume of 1.5 sets both to 1.5, while 0.4 leaves the cap at 1.
    alSourcef(s, AL_MAX_GAIN, std::max(gain, 1.0f));
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, static_cast<float>(sanePitch(settings.pitch)));
    double pan = std::isfinite(settings.pan) ? std::clamp(settings.pan, -1.0, 1.0) : 0.0;
    if (voice.buffer->channels() == 1) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        // The point stays at distance 1 from the listener, who faces negative z: a pan of 0.6
        // gives (0.6, 0, -0.8).
        alSource3f(s, AL_POSITION, static_cast<float>(pan), 0.0f, static_cast<float>(-std::sqrt(1 - pan * pan)));
    } else if (device_->stereoAngles) {
        // Angles count counter-clockwise from straight ahead; the channels sit at +-30 degrees
        // and move together towards the side the pan points to.
        constexpr double third = std::numbers::pi / 6, half = std::numbers::pi / 2;
        float angles[2];
        // The channel on the far side has further to travel, so each sign of pan needs its own
        // spans. A pan of 0.5 moves the pair from 30 and -30 degrees to -30 and -60; a pan of 1
        // puts both at -90.
        if (pan >= 0) {
            angles[0] = static_cast<float>(third - pan * (third + half));
            angles[1] = static_cast<float>(-third - pan * (half - third));
        } else {
            angles[0] = static_cast<float>(third - pan * (half - third));
            angles[1] = static_cast<float>(-third - pan * (third + half));
        }
        alSourcefv(s, AL_STEREO_ANGLES, angles);
    }
}

// An id is handed out only once the source plays without error; the failure paths release what the
// voice had taken and return 0.
uint32_t OpenAlSoundBackend::startVoice(std::shared_ptr<const SoundBuffer> sound, int64_t startFrame, int32_t loops,
                                        const VoiceSettings& settings) {
    if (!sound) return 0;
    // Such a voice has source 0, so voiceFinished() is true at once and voiceFrame() gives the
    // buffer's frame count. It stays in voices_ until stopVoice().
    if (sound->frames() == 0 || startFrame >= sound->frames()) {  // nothing to play
        uint32_t id = nextId_++;
        voices_.emplace(id, Voice{0, std::move(sound)});
        return id;
    }
    alcMakeContextCurrent(device_->context);
    const bool streamed = sound->lengthMs() > streaming_.aboveMs;
    ALuint buffer = streamed ? 0 : bufferFor(sound);
    if (!streamed && !buffer) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // every source is taken
    Voice voice{source, std::move(sound)};
    // Starts at or past the end were dealt with above, so this only lifts negative ones to 0.
    voice.startFrame = std::clamp<int64_t>(startFrame, 0, voice.buffer->frames() - 1);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    apply(voice, settings);
    if (streamed) {
        if (!startStream(voice, loops)) {
            release(voice);
            return 0;
        }
    } else if (loops <= 0) {
        // pass and passesToQueue stay 0 here, so service() leaves this voice alone and it counts
        // as finished once its source stops.
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(voice.startFrame));
    } else {
        voice.pass = buffer;
        if (voice.startFrame > 0) {
            // Every pass starts at the start frame: its part of the buffer is a buffer of its own.
            const SoundBuffer& b = *voice.buffer;
            auto from = static_cast<std::size_t>(voice.startFrame) * static_cast<std::size_t>(b.channels());
            alGenBuffers(1, &voice.pass);
            alBufferData(voice.pass, b.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                         b.samples().data() + from,
                         static_cast<ALsizei>((b.samples().size() - from) * sizeof(int16_t)), b.sampleRate());
            voice.ownPass = true;
        }
        // Half a second queued ahead, and at least two passes, outlasts any pause between polls.
        double passMs = static_cast<double>(voice.buffer->frames() - voice.startFrame) * 1000.0 /
                        voice.buffer->sampleRate();
        // Passes of 100 ms give 5 queued, passes of 1000 ms are raised from 1 to 2, and passes of
        // 1 ms are held at 64 instead of 500.
        voice.queueAhead = static_cast<int>(std::clamp(std::ceil(500.0 / passMs), 2.0, 64.0));
        voice.passesToQueue = int64_t{loops} + 1;
        service(voice);
    }
    alSourcePlay(source);
    // OpenAL keeps the first error until it is read, so this also catches a failure in the setup
    // calls since the last read.
    if (alGetError() != AL_NO_ERROR) {
        release(voice);
        return 0;
    }
    uint32_t id = nextId_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

// Fills the first blocks but does not start the source, which startVoice() does. On false, the
// caller must release() the voice.
bool OpenAlSoundBackend::startStream(Voice& voice, int32_t loops) {
    voice.streamed = true;
    voice.spareBlocks.assign(static_cast<std::size_t>(streaming_.blocks), 0);
    alGetError();
    alGenBuffers(streaming_.blocks, voice.spareBlocks.data());
    if (alGetError() != AL_NO_ERROR) {
        // No buffers were made, so the list is emptied before release() goes through it.
        voice.spareBlocks.clear();
        return false;
    }
    voice.nextFrame = voice.startFrame;
    // Counts the first pass too: loops of 2 gives 3 passes, and 0 or less gives 1.
    voice.passesLeft = int64_t{std::max(loops, 0)} + 1;
    serviceStream(voice);
    return !voice.queuedBlocks.empty();
}

void OpenAlSoundBackend::serviceStream(Voice& voice) {
    ALint processed = 0;
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL hands blocks back in the order they were queued, so the front of queuedBlocks is the
    // one returned. Its buffer becomes spare and is refilled below.
    for (ALint i = 0; i < processed && !voice.queuedBlocks.empty(); ++i) {
        ALuint done = 0;
        alSourceUnqueueBuffers(voice.source, 1, &done);
        voice.queuedBlocks.erase(voice.queuedBlocks.begin());
        voice.spareBlocks.push_back(done);
    }
    const bool ranDry = voice.queuedBlocks.empty();
    const SoundBuffer& b = *voice.buffer;
    const int64_t blockFrames =
        std::max<int64_t>(1, static_cast<int64_t>(std::llround(streaming_.blockMs * b.sampleRate() / 1000.0)));
    const ALenum format = b.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (!voice.spareBlocks.empty() && voice.passesLeft > 0) {
        // Blocks do not cross the end of a pass. At 44100 Hz a 250 ms block is 11025 frames, so a
        // pass of 25000 frames is cut into 11025, 11025 and 2950.
        const int64_t frames = std::min(blockFrames, b.frames() - voice.nextFrame);
        const ALuint block = voice.spareBlocks.back();
        const auto from = static_cast<std::size_t>(voice.nextFrame) * static_cast<std::size_t>(b.channels());
        alBufferData(block, format, b.samples().data() + from,
                     static_cast<ALsizei>(static_cast<std::size_t>(frames) * static_cast<std::size_t>(b.channels()) *
                                          sizeof(int16_t)),
                     b.sampleRate());
        alSourceQueueBuffers(voice.source, 1, &block);
        voice.spareBlocks.pop_back();
        voice.queuedBlocks.push_back({block, voice.nextFrame, frames});
        voice.nextFrame += frames;
        if (voice.nextFrame >= b.frames()) {
            // Every pass after the first plays from the start frame too.
            voice.nextFrame = voice.startFrame;
            --voice.passesLeft;
        }
    }
    // Only when the voice was not asked about for longer than its blocks last.
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // During the first fill the source is still in its initial state, not stopped, so this does
    // not start it ahead of startVoice().
    if (ranDry && !voice.queuedBlocks.empty() && state == AL_STOPPED) alSourcePlay(voice.source);
}

void OpenAlSoundBackend::service(Voice& voice) {
    if (voice.streamed) {
        serviceStream(voice);
        return;
    }
    // Single-pass voices have no queue to look after.
    if (!voice.pass) return;
    ALint processed = 0, queued = 0;
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    // The buffers taken off are all the same one, still needed for later passes, so their names
    // are dropped.
    for (ALint i = 0; i < processed; ++i) {
        ALuint done = 0;
        alSourceUnqueueBuffers(voice.source, 1, &done);
    }
    alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
    bool ranDry = queued == 0;
    // With 5 passes and queueAhead 2, the first call queues 2 and leaves 3; each pass played then
    // lets one more in.
    for (; queued < voice.queueAhead && voice.passesToQueue > 0; ++queued, --voice.passesToQueue)
        alSourceQueueBuffers(voice.source, 1, &voice.pass);
    // Only when the voice was not asked about for longer than its queue lasts.
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (ranDry && queued > 0 && state == AL_STOPPED) alSourcePlay(voice.source);
}

void OpenAlSoundBackend::release(Voice& voice) {
    if (!voice.source) return;
    alSourceStop(voice.source);
    // Detaching empties the source's queue, and must come first because OpenAL will not delete
    // buffers still in use. A shared pass is left to buffers_; only a private one is deleted here.
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
    if (voice.ownPass) alDeleteBuffers(1, &voice.pass);
    for (const Block& block : voice.queuedBlocks) alDeleteBuffers(1, &block.buffer);
    if (!voice.spareBlocks.empty())
        alDeleteBuffers(static_cast<ALsizei>(voice.spareBlocks.size()), voice.spareBlocks.data());
    voice.queuedBlocks.clear();
    voice.spareBlocks.clear();
}

void OpenAlSoundBackend::stopVoice(uint32_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alcMakeContextCurrent(device_->context);
    // The source must let go of its buffer before the erase drops the voice's hold on the sound,
    // which may let dropUnusedBuffers() delete that buffer.
    release(it->second);
    voices_.erase(it);
}

void OpenAlSoundBackend::updateVoice(uint32_t id, const VoiceSettings& settings) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !it->second.source) return;
    alcMakeContextCurrent(device_->context);
    apply(it->second, settings);
}

double OpenAlSoundBackend::voiceFrame(uint32_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return 0.0;
    Voice& voice = it->second;
    // This call also makes the context current and tops up the queue, so the offset read below
    // matches the blocks now listed.
    if (voiceFinished(id)) return static_cast<double>(voice.buffer->frames());
    ALfloat offset = 0;
    alGetSourcef(voice.source, AL_SAMPLE_OFFSET, &offset);
    if (voice.streamed) {
        // The offset counts from the first block still queued, and may have moved into the
        // blocks behind it since the last top-up.
        double within = offset;
        // With 11025-frame blocks starting at 0 and 11025, an offset of 12000 leaves 975 in the
        // second, giving frame 12000. Using each block's own first frame keeps this right when a
        // new pass begins.
        for (const Block& block : voice.queuedBlocks) {
            if (within < static_cast<double>(block.frames)) return static_cast<double>(block.first) + within;
            within -= static_cast<double>(block.frames);
        }
        if (voice.queuedBlocks.empty()) return static_cast<double>(voice.buffer->frames());
        const Block& last = voice.queuedBlocks.back();
        return static_cast<double>(last.first + last.frames);
    }
    // A single-pass source plays the whole buffer, so its offset already includes the start frame.
    if (!voice.pass) return offset;
    // The offset counts from the first pass still queued; the source may have moved into the
    // next one since the last top-up.
    auto passFrames = static_cast<double>(voice.buffer->frames() - voice.startFrame);
    // A start frame of 100 in a buffer of 1100 makes passes of 1000 frames, so an offset of 1250
    // is frame 350.
    return static_cast<double>(voice.startFrame) + std::fmod(static_cast<double>(offset), passFrames);
}

bool OpenAlSoundBackend::voiceFinished(uint32_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !it->second.source) return true;
    alcMakeContextCurrent(device_->context);
    // Topping up comes before the state is read, so a source that ran dry with passes left is
    // restarted first.
    service(it->second);
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    // A stopped source alone is not enough, since it may only have run dry; no passes may be left
    // to queue either.
    if (it->second.streamed) return state == AL_STOPPED && it->second.passesLeft == 0;
    return state == AL_STOPPED && it->second.passesToQueue == 0;
}

}  // namespace platform::media
