# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The core and its tests once more, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and instrumented for libFuzzer; and how long each fuzz target runs.
CHECK_BUILD ?= build-check
FUZZ_SECONDS ?= 15

.PHONY: all deps configure build run test package check-build test-sanitized fuzz clean

all: build

deps:
	@sh tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/src/velora-studio examples/town.rfp

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-sanitized fuzz

# The Debian packages velora_VERSION-1_ARCH.deb (the command-line tool) and
# velora-studio_VERSION-1_ARCH.deb (the window) in their own build folder, which builds what goes
# into them (no tests, no benchmarks) with Debian's hardening flags.
PACKAGE_BUILD ?= $(BUILD)-package
# Dated by the commit, so that two builds of one commit give the same packages.
package: export SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
package: deps
	@cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DVELORA_BUILD_TESTS=OFF -DVELORA_BUILD_BENCH=OFF \
		-DVELORA_HARDEN=ON -DVELORA_WERROR=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package

check-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(CHECK_BUILD) -G Ninja -DVELORA_BUILD_GUI=OFF -DVELORA_BUILD_BENCH=OFF \
		-DVELORA_SANITIZE=ON -DVELORA_FUZZ=ON >/dev/null
	@cmake --build $(CHECK_BUILD) -j $(JOBS)

test-sanitized: check-build
	@cd $(CHECK_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: check-build
	@sh tools/run-fuzzers.sh $(CHECK_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(CHECK_BUILD) $(PACKAGE_BUILD)
