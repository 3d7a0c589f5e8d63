# Build entry points. `make run`, `make test` and `make fuzz` install missing Debian packages
# first (as root, or through sudo), configure with CMake/Ninja, build, then play or test.

BUILD      ?= build
TEST_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)

# xvfb, xdotool and Mesa's OpenGL (libgl1, libglx-mesa0, libgl1-mesa-dri: llvmpipe) give a real
# window an accelerated renderer without a GPU, for tools/window-check.sh and the window tests.
PACKAGES := cmake ninja-build g++ pkg-config clang-format \
	libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-play fonts-dejavu-core \
	libbox2d-dev libopenal-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libcli11-dev \
	liblitehtml-dev libgtest-dev libgmock-dev libbenchmark-dev libmcrypt-dev libcpp-httplib-dev \
	xvfb xdotool libgl1 libglx-mesa0 libgl1-mesa-dri
# The second compiler and libFuzzer (-fsanitize=fuzzer) for the fuzz build.
FUZZ_PACKAGES := clang libclang-rt-14-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
SOURCES := $(shell find src tests -name '*.h' -o -name '*.cpp' 2>/dev/null)

.PHONY: all deps fuzz-deps build run test test-build fuzz fuzz-build fuzz-short format \
	format-check bench clean

all: build

# Installs whichever of $(1) is missing.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

fuzz-deps:
	$(call install_missing,$(FUZZ_PACKAGES))

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(TEST_BUILD)/build.ninja:
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEEPSHOT_SANITIZE=ON

# Engine, game and fuzz targets only, with clang; -O1 keeps the asserts and runs fast enough.
$(FUZZ_BUILD)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-O1 -DDEEPSHOT_FUZZ=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The game alone: the tests and benchmarks are left for `make test`.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target deepshot
	./$(BUILD)/deepshot

test-build: deps $(TEST_BUILD)/build.ninja
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: format-check test-build build fuzz-build
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-short

fuzz-build: deps fuzz-deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target for a few seconds (in `make test`) or five minutes; any crash fails.
fuzz-short: fuzz-build
	UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(FUZZ_BUILD) -L fuzz-short \
	  --output-on-failure -j $(JOBS)

fuzz: fuzz-build
	UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(FUZZ_BUILD) -L fuzz-long \
	  --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/tests/deepshot_bench

format:
	clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
