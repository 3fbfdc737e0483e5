#include "platform/media/OpenAlSoundBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::media {

struct OpenAlSoundBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool stereoAngles = false;

    ~Device() {
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

std::shared_ptr<OpenAlSoundBackend> OpenAlSoundBackend::open(const char* deviceName) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(deviceName);
    if (!device->device) return nullptr;
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) return nullptr;
    device->stereoAngles = alIsExtensionPresent("AL_EXT_STEREO_ANGLES") == AL_TRUE;
    alDistanceModel(AL_NONE);
    auto backend = std::shared_ptr<OpenAlSoundBackend>(new OpenAlSoundBackend());
    backend->device_ = std::move(device);
    return backend;
}

OpenAlSoundBackend::~OpenAlSoundBackend() {
    if (!device_) return;
    alcMakeContextCurrent(device_->context);
    for (auto& [id, voice] : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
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
    dropUnusedBuffers();
    auto it = buffers_.find(sound.get());
    if (it != buffers_.end()) return it->second.buffer;
    ALuint buffer = 0;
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
    buffers_[sound.get()] = {sound, buffer};
    return buffer;
}

void OpenAlSoundBackend::apply(const Voice& voice, const VoiceSettings& settings) {
    ALuint s = voice.source;
    float gain = static_cast<float>(std::isfinite(settings.volume) ? std::max(settings.volume, 0.0) : 0.0);
    alSourcef(s, AL_MAX_GAIN, std::max(gain, 1.0f));
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, static_cast<float>(sanePitch(settings.pitch)));
    double pan = std::isfinite(settings.pan) ? std::clamp(settings.pan, -1.0, 1.0) : 0.0;
    if (voice.buffer->channels() == 1) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, static_cast<float>(pan), 0.0f, static_cast<float>(-std::sqrt(1 - pan * pan)));
    } else if (device_->stereoAngles) {
        // Angles count counter-clockwise from straight ahead; the channels sit at +-30 degrees
        // and move together towards the side the pan points to.
        constexpr double third = std::numbers::pi / 6, half = std::numbers::pi / 2;
        float angles[2];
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

uint32_t OpenAlSoundBackend::startVoice(std::shared_ptr<const SoundBuffer> sound, int64_t startFrame,
                                        const VoiceSettings& settings) {
    if (!sound || sound->frames() == 0) return 0;
    alcMakeContextCurrent(device_->context);
    ALuint buffer = bufferFor(sound);
    if (!buffer) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // every source is taken
    Voice voice{source, std::move(sound)};
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    apply(voice, settings);
    int64_t frame = std::clamp<int64_t>(startFrame, 0, voice.buffer->frames() - 1);
    alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return 0;
    }
    uint32_t id = nextId_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

void OpenAlSoundBackend::stopVoice(uint32_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alcMakeContextCurrent(device_->context);
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
}

void OpenAlSoundBackend::updateVoice(uint32_t id, const VoiceSettings& settings) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alcMakeContextCurrent(device_->context);
    apply(it->second, settings);
}

double OpenAlSoundBackend::voiceFrame(uint32_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return 0.0;
    alcMakeContextCurrent(device_->context);
    if (voiceFinished(id)) return static_cast<double>(it->second.buffer->frames());
    ALfloat offset = 0;
    alGetSourcef(it->second.source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

bool OpenAlSoundBackend::voiceFinished(uint32_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return true;
    alcMakeContextCurrent(device_->context);
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

}  // namespace platform::media
