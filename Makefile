# The two set-up commands are `make run` and `make test`; both install what is
# missing first, so they work on a fresh Debian 12 machine.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
XVFB := xvfb-run -a -s '-screen 0 1600x1000x24'
SAMPLE := $(BUILD_DIR)/sample.kavira
# In CI (CI=true, as .ci/run and most CI services set it) a compiler warning
# fails the build.
ifeq ($(CI),true)
CMAKE_FLAGS += -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
endif

.PHONY: all deps configure build run test check-includes package bench fuzz asan clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@scripts/run-viewer $(BUILD_DIR)

test: build
	@$(XVFB) ctest --test-dir $(BUILD_DIR) --output-on-failure

# The product (no tests) built once more with every source file compiled on
# its own, without unity batches or precompiled headers: a file that uses a
# header it does not include fails here, where in the everyday build a batch
# neighbour or the precompiled header hides it. CI runs it after the tests.
check-includes: deps
	@cmake -S . -B $(BUILD_DIR)-each-file -G Ninja $(CMAKE_FLAGS) -DBUILD_TESTING=OFF \
	  -DKAVIRA_UNITY_BUILD=OFF -DKAVIRA_PRECOMPILE_HEADERS=OFF >/dev/null
	@cmake --build $(BUILD_DIR)-each-file

# build/kavira-viewer_<version>_<arch>.deb; `sudo apt install ./build/kavira-viewer_*.deb`
# Built in a tree of its own with the distribution's hardening flags
# (dpkg-buildflags), so the tree `make test` builds keeps its flags and cache;
# the package is checked (contents, lintian, hardening, a start) before it is
# copied next to the test build.
PACKAGE_DIR ?= $(BUILD_DIR)-package
package: deps
	@cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVIRA_DISTRIBUTION_FLAGS=ON >/dev/null
	@cmake --build $(PACKAGE_DIR) --target kavira kavira-viewer kavira_man_pages kavira_debian_changelog
	@cmake --build $(PACKAGE_DIR) --target check-package
	@cd $(PACKAGE_DIR) && cpack -G DEB >/dev/null
	@cp $(PACKAGE_DIR)/kavira-viewer_*.deb $(BUILD_DIR)/

bench: build
	@$(XVFB) bench/run-all $(BUILD_DIR)

# libFuzzer in a separate clang build; FUZZ_SECONDS bounds the run and
# FUZZ_TARGET picks the entry point: load-package, documents or load-tour.
FUZZ_TARGET ?= load-package
fuzz: deps
	@cmake -S . -B $(BUILD_DIR)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVIRA_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all" >/dev/null
	@cmake --build $(BUILD_DIR)-fuzz --target fuzz-$(FUZZ_TARGET)
	@tests/fuzz/run $(BUILD_DIR)-fuzz $(FUZZ_TARGET)

# AddressSanitizer and UndefinedBehaviorSanitizer in a build of their own,
# running the tests of what outlives what: work that ends after its owner,
# threads that outlive their objects. ASAN_TESTS picks the tests and
# ASAN_FOLDERS the code that is checked (all of it, or e.g. "src/app;tests").
ASAN_TESTS ?= tst_applifetime tst_ownertie
ASAN_FOLDERS ?= all
asan: deps
	@cmake -S . -B $(BUILD_DIR)-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVIRA_SANITIZE="$(ASAN_FOLDERS)" >/dev/null
	@cmake --build $(BUILD_DIR)-asan --target $(ASAN_TESTS)
	@for test in $(ASAN_TESTS); do \
	  $(XVFB) ctest --test-dir $(BUILD_DIR)-asan -R "^$$test\$$" --output-on-failure || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR)
